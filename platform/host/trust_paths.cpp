/*
 * Loads trust material from a path, which may be one file or a folder of files, into a store.
 * AddTrustPath tells the two apart, reads the bytes and passes them to the store method for the
 * item kind. On failure it puts the path in front of the reason. A folder needs one accepted file
 * and no unreadable one; a single file must itself be accepted.
 */
#include "varnel/host_trust.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace varnel {
namespace host {

namespace {

bool AddBytes(OFD_TrustStore& store, TrustItem item, const std::vector<unsigned char>& bytes,
              std::string& error) {
  switch (item) {
    case TrustItem::kAnchors: return store.AddAnchors(bytes.data(), bytes.size(), error);
    case TrustItem::kIntermediates: return store.AddIntermediates(bytes.data(), bytes.size(), error);
    case TrustItem::kCrls: break;
  }
  return store.AddCrls(bytes.data(), bytes.size(), error);
}

bool ListFolder(const std::string& path, std::vector<std::string>& files, Error& error) {
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    error = Error{ErrorKind::kUnreadableInput, "cannot read " + path + ": not a readable folder"};
    return false;
  }
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat info;
    const std::string file = path + "/" + name;
    // stat follows links, so a link to a regular file counts, while subfolders are skipped rather
    // than searched.
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) files.push_back(file);
  }
  closedir(dir);
  // readdir gives no fixed order; sorting makes the load order, and the reason reported at the
  // end, repeatable.
  std::sort(files.begin(), files.end());
  return true;
}

}  // namespace

bool AddTrustPath(OFD_TrustStore& store, TrustItem item, const std::string& path, Error& error) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::vector<std::string> files;
    if (!ListFolder(path, files, error)) return false;
    bool any = false;
    std::string why;
    for (const std::string& file : files) {
      std::vector<unsigned char> bytes;
      // One unreadable file ends the whole folder, but items added from earlier files stay in the
      // store.
      if (!ReadFile(file, bytes, error)) return false;
      // AddBytes stands left of || so that it still runs after an earlier file has succeeded.
      any = AddBytes(store, item, bytes, why) || any;
    }
    if (!any) {
      error = Error{ErrorKind::kUnreadableInput,
                    path + ": " + (why.empty() ? "an empty folder" : "no file in it holds one")};
    }
    return any;
  }
  std::vector<unsigned char> bytes;
  if (!ReadFile(path, bytes, error)) return false;
  std::string why;
  if (AddBytes(store, item, bytes, why)) return true;
  error = Error{ErrorKind::kUnreadableInput, path + ": " + why};
  return false;
}

std::vector<std::string> SplitPathList(const std::string& list) {
  std::vector<std::string> paths;
  std::string::size_type start = 0;
  // Empty parts are dropped: "a::b" gives "a" and "b". Without a further colon, end is the list
  // size, so start passes it and the loop stops.
  while (start <= list.size()) {
    const std::string::size_type end = std::min(list.find(':', start), list.size());
    if (end > start) paths.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return paths;
}

}  // namespace host
}  // namespace varnel
