#pragma once
// The tab text colour dialog and its controls.
#define IDD_TABCOLOR 134
#define IDC_COLOUR_BUTTON 1000
#define IDC_SET_DEFAULT 1001
#define IDS_SAMPLE_TEXT 8
