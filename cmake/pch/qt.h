// The standard headers and the Qt headers most of the window layer's
// sources use, compiled once for the layer's Qt library.
#pragma once

#include "cmake/pch/std.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QThread>
#include <QWidget>
#include <QWindow>
