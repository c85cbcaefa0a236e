#include "platform/ui/file_names.h"

#include <dirent.h>

#include <QFile>
#include <memory>

namespace mirt_ui {
namespace {

constexpr QChar kLostByte(0xFFFD);

// The entry of `folder` that Qt shows as `shown`; `shown` encoded when none does.
std::string EntryShownAs(const std::string& folder, const QString& shown) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (dir)
    while (const dirent* e = readdir(dir.get()))
      if (QFile::decodeName(e->d_name) == shown) return e->d_name;
  return QFile::encodeName(shown).toStdString();
}

}  // namespace

QString QtFileName(const std::string& bytes) {
  return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string FileSystemName(const QString& name) {
  if (!name.contains(kLostByte)) return QFile::encodeName(name).toStdString();
  std::string out;
  const QStringList parts = name.split(QLatin1Char('/'));
  for (qsizetype i = 0; i < parts.size(); ++i) {
    // The folder this part lives in: the current one for a relative name's first part.
    const std::string folder = i == 0 ? std::string(".") : out.empty() ? std::string("/") : out;
    if (i > 0) out += '/';
    const QString& part = parts[i];
    out += part.contains(kLostByte) ? EntryShownAs(folder, part) : QFile::encodeName(part).toStdString();
  }
  return out;
}

std::string FileSystemNameOfUrl(const QUrl& url) {
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace mirt_ui
