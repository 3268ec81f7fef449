/*
 * Checks how a location written in a document is resolved to the name of a part in the package.
 * OFD_ResolveLocation joins a folder and a location, tidies the path and refuses whatever would
 * lead outside; OFD_FolderOf derives the folder that such a call starts from.
 */
#include "ofd/ofd_location.h"

#include <gtest/gtest.h>

namespace {

struct LocationCase {
  const char* folder;
  const char* location;
  const char* expected;  // null: refused
};

// The result has no leading slash, uses forward slashes and contains no dot segments. A colon is
// accepted in a later segment, as in "Res/a:b.png", but not after a scheme or drive at the start.
// A doubled slash collapses inside a path yet is refused at its beginning. "/" and "Res/.." are
// refused too, because no part name is left.
const LocationCase kCases[] = {
    {"Doc_0/", "Pages/Page_0/Content.xml", "Doc_0/Pages/Page_0/Content.xml"},
    {"Doc_0/", "/Doc_0/Res/a.png", "Doc_0/Res/a.png"},
    {"Doc_0/", "./Res/../Res/a.png", "Doc_0/Res/a.png"},
    {"Doc_0/Signs/", "../Res/a.png", "Doc_0/Res/a.png"},
    {"Doc_0/", "Res\\a.png", "Doc_0/Res/a.png"},
    {"Doc_0/", "  Res/a.png \n", "Doc_0/Res/a.png"},
    {"", "Doc_0//Document.xml", "Doc_0/Document.xml"},
    {"Doc_0/", "Res/a:b.png", "Doc_0/Res/a:b.png"},
    // Leaving the package, naming a scheme, a drive or a network share.
    {"Doc_0/", "../../etc/passwd", nullptr},
    {"", "../OFD.xml", nullptr},
    {"Doc_0/", "/../x", nullptr},
    {"Doc_0/", "http://example.invalid/a.png", nullptr},
    {"Doc_0/", "file:///etc/passwd", nullptr},
    {"Doc_0/", "C:\\Windows\\win.ini", nullptr},
    {"Doc_0/", "C:/a.png", nullptr},
    {"Doc_0/", "//server/share/a.png", nullptr},
    {"Doc_0/", "\\\\server\\share", nullptr},
    {"Doc_0/", "", nullptr},
    {"Doc_0/", "/", nullptr},
    {"", "Res/..", nullptr},
};

TEST(OfdLocation, ResolvesInsideThePackageOnly) {
  for (const LocationCase& c : kCases) {
    // Preset so that a refusal can be seen to leave the output as it was.
    std::string part = "unchanged";
    bool ok = OFD_ResolveLocation(c.folder, c.location, part);
    if (c.expected) {
      EXPECT_TRUE(ok) << c.location;
      EXPECT_EQ(part, c.expected) << c.location;
    } else {
      EXPECT_FALSE(ok) << c.location;
      EXPECT_EQ(part, "unchanged") << c.location;
    }
  }
}

// The folder keeps its trailing slash, the form in which the cases above pass it. A part at the
// root has the empty folder.
TEST(OfdLocation, FolderOfAPart) {
  EXPECT_EQ(OFD_FolderOf("Doc_0/Document.xml"), "Doc_0/");
  EXPECT_EQ(OFD_FolderOf("OFD.xml"), "");
  EXPECT_EQ(OFD_FolderOf("Doc_0/Signs/Sign_0/Signature.xml"), "Doc_0/Signs/Sign_0/");
}

}  // namespace
