// SPDX-License-Identifier: MIT
// The names in a file dialog's "File name" box, as either window reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windowlogic/name_box.h"

namespace {

using Names = std::vector<std::wstring>;

std::string Printable(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(NameBox, SpellingsOfOneNameAndOfSeveral) {
  struct Case {
    const wchar_t* text;
    Names names;
  };
  const Case cases[] = {
      {L"", {}},
      {L"a.jpg", {L"a.jpg"}},
      {L"  a.jpg  ", {L"  a.jpg  "}},  // one name as it stands, blanks and all
      {L"my photo.jpg", {L"my photo.jpg"}},
      {L"   ", {L"   "}},
      {L"C:\\photos\\a.jpg", {L"C:\\photos\\a.jpg"}},
      {L"\"a.jpg\"", {L"a.jpg"}},
      {L"\"a.jpg\" \"b.jpg\"", {L"a.jpg", L"b.jpg"}},
      {L"\"b.jpg\" \"a.jpg\"", {L"b.jpg", L"a.jpg"}},  // in the order typed
      {L"\"a.jpg\"\"b.jpg\"", {L"a.jpg", L"b.jpg"}},
      {L"  \"a.jpg\"    \"b.jpg\"  ", {L"a.jpg", L"b.jpg"}},
      {L"x \"a.jpg\" y \"b.jpg\" z", {L"a.jpg", L"b.jpg"}},  // what lies between pairs is passed over
      {L"\"my photo.jpg\" \"second one.jpg\"", {L"my photo.jpg", L"second one.jpg"}},
      {L"\" a.jpg \"", {L" a.jpg "}},  // blanks inside quotes belong to the name
      {L"\"\"", {}},
      {L"\"\" \"a.jpg\" \"\"", {L"a.jpg"}},
      {L"\"C:\\photos\\a.jpg\" \"b.jpg\"", {L"C:\\photos\\a.jpg", L"b.jpg"}},
      // A quote left open runs to the end, as the Qt window always read it;
      // the Win32 window's preview used to drop that last name.
      {L"\"a.jpg\" \"b.jpg", {L"a.jpg", L"b.jpg"}},
      {L"\"a.jpg", {L"a.jpg"}},
      {L"\"a.jpg\" \"", {L"a.jpg"}},
      {L"\"a.jpg\" \"  ", {L"a.jpg", L"  "}},
      {L"say \"hi\".jpg", {L"hi"}},  // without a file of that whole name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Printable(c.text));
    EXPECT_EQ(windowlogic::NamesInNameBox(c.text), c.names);
  }
}

TEST(NameBox, AWholeTextThatNamesAFileStandsForItselfQuotesAndAll) {
  std::vector<std::wstring> asked;
  const auto namesAFile = [&](const std::wstring& text) {
    asked.push_back(text);
    return text == L"say \"hi\".jpg";
  };
  EXPECT_EQ(windowlogic::NamesInNameBox(L"say \"hi\".jpg", namesAFile), Names{L"say \"hi\".jpg"});
  EXPECT_EQ(windowlogic::NamesInNameBox(L"\"a.jpg\" \"b.jpg\"", namesAFile), (Names{L"a.jpg", L"b.jpg"}));
  // Only a text with quotes needs asking about.
  EXPECT_EQ(windowlogic::NamesInNameBox(L"plain.jpg", namesAFile), Names{L"plain.jpg"});
  EXPECT_EQ(windowlogic::NamesInNameBox(L"", namesAFile), Names{});
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"say \"hi\".jpg", L"\"a.jpg\" \"b.jpg\""}));
}

}  // namespace
