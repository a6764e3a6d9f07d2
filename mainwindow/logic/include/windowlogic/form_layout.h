// SPDX-License-Identifier: MIT
// How the window looks, the same in either window: where each component
// stands (pixels at 96 dots per inch, relative to the client area), its
// caption, the fonts and colours, and the file dialogs' filters and options.
#pragma once

#include <cstdint>
#include <string>

namespace windowlogic {

struct TBounds {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

enum class TCharacterSet { Default, Cyrillic };

struct TFontLook {
  const char* Face;
  int32_t PixelHeight;  // the character height, without internal leading
  bool Bold;
  TCharacterSet CharacterSet;
};

struct TControlLook {
  TBounds Bounds;
  const char* Caption;  // none for the list and the label
};

// A file dialog's one filter: what it shows, and the patterns it lists.
struct TFileFilter {
  const char* Description;
  const char* Patterns[2];  // "*.jpg"; unused places are null
};

// One of the form's file dialogs: its filter and what it lets the person do.
// Either dialog takes a typed name of a file that does not exist.
struct TFileDialogLook {
  TFileFilter Filter;
  bool SeveralFiles;             // several files may be picked at once
  bool AskBeforeReplacing;       // choosing an existing file asks first
  const char* DefaultExtension;  // appended to a name typed without one; null for none
};

struct TFormLook {
  const char* Caption;
  int32_t ClientWidth;
  int32_t ClientHeight;
  // The buttons' and the list's font; the window's background is the
  // system's button face.
  TFontLook WindowFont;
  TFontLook LabelFont;
  uint32_t LabelColour;  // 0xRRGGBB
  int32_t ListRowHeight;
  // The components, in the order they are declared.
  TControlLook Button1, Button2, Button3, ListBox1, Label1;
  TFileDialogLook OpenPictureDialog1;  // the pictures to add
  TFileDialogLook SaveDialog1;         // the document to write
};

inline constexpr TFormLook kForm1{
    "Convert JPEG to PDF",
    418,
    235,
    {"MS Sans Serif", 10, false, TCharacterSet::Cyrillic},
    {"MS Shell Dlg 2", 12, true, TCharacterSet::Default},
    0x0000FF,
    13,
    {{7, 7, 104, 20}, "Sekil ac"},
    {{117, 7, 105, 20}, "Sil"},
    {{7, 208, 319, 20}, "PDF formatina cevir"},
    {{7, 33, 403, 169}, nullptr},
    {{338, 210, 49, 14}, nullptr},
    {{"Fichier image JPEG (*.jpg)", {"*.jpg", "*.jpeg"}}, true, false, nullptr},
    {{"Fichier PDF", {"*.pdf", nullptr}}, false, true, "PDF"},
};

// Label1's caption: "v" and the program's version.
std::string Label1Caption();

}  // namespace windowlogic
