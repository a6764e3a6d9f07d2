// File names as the file system holds them: bytes, which need not be UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

// The bytes of the file that `path` names. Qt decodes file names as UTF-8 and
// turns bytes that are not UTF-8 into U+FFFD, so such a name cannot be encoded
// back; its last component is then looked up among the folder's entries, and
// the first entry whose decoded name is the same is taken. Paths that do not
// name an existing entry are encoded as they are.
QByteArray LocalFileName(const QString& path);
