/*
 * Defines the global kernel link pointer, null until a link is set.
 */
#include "debugger/boards/kernel_link.h"

CTDKernelCommunication* g_pKernelLink = nullptr;
