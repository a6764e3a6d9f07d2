// SPDX-License-Identifier: MIT
// Numbers of the program's resources, shared by the code and jpeg-to-pdf.rc.
#pragma once

// The program's icon, on its window and its dialogs.
#define IDI_PROGRAM 1

// The open-picture dialog's own part: the preview pane beside the system's controls.
#define IDD_OPEN_PICTURE_TEMPLATE 200
#define IDC_PREVIEW_PANE 1200

// The progress dialog of a long conversion.
#define IDD_CONVERSION_PROGRESS 201
#define IDC_PROGRESS_TEXT 1300
#define IDC_PROGRESS_BAR 1301
