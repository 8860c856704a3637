#pragma once
// Menu resource 133 (the "Group" and "File" popups) and the toolbar with their images.
#define IDR_TABMENU 133

#define ID_TAB_SELECT 32776
#define ID_TAB_CLOSE 32777
#define ID_TAB_CLOSE_ALL_EXCEPT 32778
#define ID_TAB_CLOSE_ALL 32779
#define ID_TAB_MINIMIZE 32780
#define ID_TAB_MINIMIZE_ALL_EXCEPT 32781
#define ID_TAB_MINIMIZE_ALL 32782
#define ID_TAB_SAVE 32783
#define ID_TAB_SAVE_ALL 32784
#define ID_FILE_LOCATE 32785
#define ID_TAB_TEXT_COLOR 32786
#define ID_CLOSE_PROMPT 32787
#define ID_CLOSE_SAVE 32788
#define ID_CLOSE_NOSAVE 32789
#define ID_ORDER_ORIGINAL 32790
#define ID_ORDER_ALPHABETIC 32791
#define ID_ORDER_MRU 32792
#define ID_FONT_DEFAULT 32793
#define ID_FONT_ARIAL 32794
#define ID_FONT_COURIER 32795
#define ID_FONT_TIMES 32796
#define ID_FILE_TIP_NONE 32797
#define ID_FILE_TIP_NAME 32798
#define ID_FILE_TIP_PATH 32799
#define ID_GROUP_TIP_NONE 32800
#define ID_GROUP_TIP_EXT 32801
#define ID_GROUP_TIP_INFO 32802
#define ID_FILE_READONLY 32803
#define ID_FILE_COPY_NAME 32804
#define ID_FILE_COPY_DIR 32805
#define ID_FILE_COPY_PATH 32806
#define ID_FILE_SET_CURDIR 32807
#define ID_FILE_NOT_AVAILABLE 32808
#define ID_GROUP_DOCK_LEFT 32809
#define ID_GROUP_DOCK_RIGHT 32810
#define ID_FILE_DOCK_BOTTOM 32811
#define ID_FILE_DOCK_TOP 32812
#define ID_GROUP_NO_BORDER 32813
#define ID_GROUP_BORDER 32814
#define ID_FILE_NO_BORDER 32815
#define ID_FILE_BORDER 32816

// The grouping modes of both Options submenus; outside the strips' range, so each strip
// hands them on to the group strip.
#define ID_GROUPING_EXTENSION 32920
#define ID_GROUPING_FILE_KIND 32921
#define ID_GROUPING_FOLDER 32922
// "Options...", the Options dialog, at the end of both Options submenus.
#define ID_OPTIONS_DIALOG 32923

// The range of command ids the strips handle.
#define ID_TAB_FIRST 32775
#define ID_TAB_LAST 32817

// Commands added to the File popup after the range above.
#define ID_FILE_CLOSE_BOX 32850
// "Pin Tab", or "Unpin Tab" on a pinned tab.
#define ID_FILE_PIN 32851
