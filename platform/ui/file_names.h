// Private: file names between the file system and Qt. A name is the file
// system's bytes; Qt holds it decoded from UTF-8, where a byte that is not
// valid UTF-8 becomes U+FFFD and its byte is lost.
#pragma once

#include <QString>
#include <QUrl>
#include <string>

namespace mirt_ui {

// The name as Qt shows and opens it.
QString QtFileName(const std::string& bytes);
// The file system's bytes of a name Qt gives (a dialog's choice). A part
// holding U+FFFD is looked up among its folder's entries: the entry whose
// name Qt shows the same way gives its bytes.
std::string FileSystemName(const QString& name);
// The bytes of a local file URL's path (a drop from another program).
std::string FileSystemNameOfUrl(const QUrl& url);

}  // namespace mirt_ui
