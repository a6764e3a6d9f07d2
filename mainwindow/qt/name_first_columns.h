// SPDX-License-Identifier: MIT
// The detail view of a file dialog gives its room to the names first.
#pragma once

class QFileDialog;

namespace qtwindow {

// Lays out the dialog's detail view whenever its width or its listing changes:
// the name column gets the width of the longest listed name; the size, date
// and type columns (in that order) show whole in what is left, or hide. A name
// still too long for the view loses its middle, so that names alike but for a
// number at the end ("IMG_0001.jpg", "IMG_0003.jpg") stay apart.
void GiveNamesTheRoomFirst(QFileDialog& dialog);

}  // namespace qtwindow
