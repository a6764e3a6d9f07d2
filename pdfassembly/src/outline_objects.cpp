// SPDX-License-Identifier: MIT
// The outline's objects: a root and one dictionary per bookmark, linked to
// their holder, their neighbours and their first and last items.
#include "outline_objects.h"

#include <string>

#include "pdf_text_string.h"

namespace pdfassembly {
namespace {

constexpr int64_t kNone = -1;

// How each item is linked, worked out once for the whole outline; the
// root's links are at the end, after the items'.
struct TLinks {
  int64_t Prev = kNone, Next = kNone, First = kNone, Last = kNone;
  size_t Count = 0;  // every item below, all shown open
};

std::vector<TLinks> LinkOutline(const TOutline& outline) {
  const size_t root = outline.size();
  std::vector<TLinks> links(outline.size() + 1);
  auto holder = [&](size_t k) { return outline[k].Parent < 0 ? root : static_cast<size_t>(outline[k].Parent); };
  for (size_t k = 0; k < outline.size(); ++k) {
    TLinks& held = links[holder(k)];
    if (held.Last != kNone) {
      links[static_cast<size_t>(held.Last)].Next = static_cast<int64_t>(k);
      links[k].Prev = held.Last;
    } else {
      held.First = static_cast<int64_t>(k);
    }
    held.Last = static_cast<int64_t>(k);
  }
  // Holders come before what they hold: counted from the end, each item's
  // count is complete before it is added to its holder's.
  for (size_t k = outline.size(); k-- > 0;) links[holder(k)].Count += 1 + links[k].Count;
  return links;
}

std::string Reference(int64_t object) { return std::to_string(object) + " 0 R"; }

// "/First …/Last …/Count …" for an item or the root that holds items.
std::string HeldItems(const TObjectNumbers& numbers, const TLinks& links) {
  if (links.First == kNone) return {};
  return "/First " + Reference(numbers.OutlineItem(links.First)) + "\n/Last " +
         Reference(numbers.OutlineItem(links.Last)) + "\n/Count " + std::to_string(links.Count) + "\n";
}

}  // namespace

bool WriteOutlineObjects(TOutputStream& stream, const TObjectNumbers& numbers, const TOutline& outline,
                         std::vector<uint64_t>& offsets) {
  const std::vector<TLinks> links = LinkOutline(outline);
  offsets.push_back(stream.Position());
  WriteText(stream, std::to_string(numbers.OutlineRoot()) + " 0 obj\n<<\n/Type /Outlines\n" +
                        HeldItems(numbers, links.back()) + ">>\nendobj\n");
  for (size_t k = 0; k < outline.size(); ++k) {
    const TOutlineItem& item = outline[k];
    const int64_t parent = item.Parent < 0 ? numbers.OutlineRoot() : numbers.OutlineItem(item.Parent);
    std::string text = std::to_string(numbers.OutlineItem(static_cast<int64_t>(k))) + " 0 obj\n<<\n/Title " +
                       PdfTextString(item.Title) + "\n/Parent " + Reference(parent) + "\n";
    if (links[k].Prev != kNone) text += "/Prev " + Reference(numbers.OutlineItem(links[k].Prev)) + "\n";
    if (links[k].Next != kNone) text += "/Next " + Reference(numbers.OutlineItem(links[k].Next)) + "\n";
    text += HeldItems(numbers, links[k]);
    text += "/Dest [" + Reference(numbers.Page(static_cast<int64_t>(item.Page))) + " /Fit]\n>>\nendobj\n";
    offsets.push_back(stream.Position());
    WriteText(stream, text);
  }
  return stream.Good();
}

}  // namespace pdfassembly
