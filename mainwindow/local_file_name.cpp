/*
 * Encodes a path and, when that names no entry and the path holds U+FFFD, searches the folder for
 * a name that decodes alike and returns its raw bytes.
 */
#include "local_file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

bool EntryExists(const QByteArray& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link whose target is gone still counts as existing.
  return lstat(path.constData(), &st) == 0;
}

struct TDirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

QByteArray LocalFileName(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  if (EntryExists(encoded) || !path.contains(QChar::ReplacementCharacter)) return encoded;

  const QFileInfo info(path);
  const QByteArray folder = QFile::encodeName(info.path());
  const QString name = info.fileName();
  std::unique_ptr<DIR, TDirCloser> dir(opendir(folder.constData()));
  if (!dir) return encoded;
  while (const dirent* entry = readdir(dir.get())) {
    if (QFile::decodeName(entry->d_name) == name)
      return folder + (folder.endsWith('/') ? "" : "/") + QByteArray(entry->d_name);
  }
  return encoded;
}
