// varnel tags: a document's custom tags, each field with the page objects it
// points at and the text they draw.
#include "commands.h"

#include <cstdio>
#include <memory>

#include "cli_args.h"
#include "varnel/host.h"

namespace cli {

// Defined ahead of the unnamed namespace because it needs nothing from there. RunTags parses
// against it.
const CommandSpec& TagsCommand() {
  static const CommandSpec spec = {
      "tags",
      "DOC.ofd [--json]",
      "a document's custom tags with the page text they point at",
      "Prints the custom tags of the document's first document (CustomTags.xml and\n"
      "the tag files it lists) as a tree of named fields. Each reference to a page\n"
      "object shows the page and object IDs and the text the object draws, or that\n"
      "the page holds no such object.\n",
      {{"Options", {{"json", "", "print JSON instead of text"}}}},
      "Exit status: 0 done, 1 the document or its tag list cannot be read, 2 usage\n"
      "error.\n",
      "  varnel tags doc.ofd\n"
      "  varnel tags doc.ofd --json\n"};
  return spec;
}

namespace {

using varnel::host::Value;

// Prints a node, then its object references, then its children one level deeper. The width given
// to %*s pads an empty string: depth 2 indents the name by 4 spaces and its references by 6, level
// with its children.
void PrintNode(const OFD_TagNode& node, int depth) {
  std::printf("%*s%s", 2 * depth, "", node.name.c_str());
  if (!node.data.empty()) std::printf(" = \"%s\"", node.data.c_str());
  std::printf("\n");
  for (const OFD_TagObjectRef& ref : node.objects) {
    std::printf("%*s-> page %u object %u: ", 2 * depth + 2, "", ref.pageId, ref.objectId);
    // Tested before found, so that a text dropped for its size is reported as such and not shown
    // as an empty string.
    if (ref.textLeftOut) {
      std::printf("(text left out: the tags' texts pass their limit)\n");
    } else if (ref.found) {
      std::printf("\"%s\"\n", ref.text.c_str());
    } else {
      // A negative index means that the page ID matched no page; otherwise the page is there but
      // the object is not.
      std::printf("%s\n", ref.pageIndex < 0 ? "no such page" : "no such object on the page");
    }
  }
  for (const OFD_TagNode& child : node.children) PrintNode(child, depth + 1);
}

}  // namespace

int RunTags(const std::vector<std::string>& words) {
  const char* name = "tags";
  Args args;
  std::string error;
  if (!args.Parse(words, TagsCommand(), error)) return Fail(name, kExitUsage, error);
  if (args.Positionals().size() != 1) return Fail(name, kExitUsage, "needs one DOC.ofd");
  const std::string path = args.Positionals()[0];
  std::shared_ptr<varnel::host::Document> document = OpenFirstDocument(path, error);
  if (!document) return Fail(name, kExitFailed, error);
  std::vector<OFD_CustomTag> tags;
  varnel::host::Error failure;
  // Fails when the tag list as a whole cannot be read. Trouble with a single tag file is carried
  // in that tag's problem instead.
  if (!varnel::host::ReadTags(*document, tags, failure)) {
    return Fail(name, kExitFailed, failure.message);
  }
  // The JSON form returns early and has the same shape for a document without tags: tags is then
  // an empty array, with no message.
  if (args.Has("json")) {
    Value list = Value::Array();
    for (const OFD_CustomTag& tag : tags) list.Append(varnel::host::TagValue(tag));
    Value json = Value::Object().Set("file", Value::Text(path)).Set("tags", std::move(list));
    std::printf("%s\n", json.ToJson().c_str());
    return kExitOk;
  }
  if (tags.empty()) std::printf("%s: no custom tags\n", path.c_str());
  for (const OFD_CustomTag& tag : tags) {
    std::printf("tag file %s (type \"%s\")", tag.part.empty() ? "(none)" : tag.part.c_str(),
                tag.typeId.c_str());
    // The reason finishes the header line and the tree is skipped. The other tag files are still
    // printed and the exit status stays 0.
    if (!tag.problem.empty()) {
      std::printf(": %s\n", tag.problem.c_str());
      continue;
    }
    std::printf("\n");
    // Starts at depth 1, so the root is indented two spaces under its file's line.
    PrintNode(tag.root, 1);
  }
  return kExitOk;
}

}  // namespace cli
