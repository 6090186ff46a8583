// Resource and control identifiers of the Windows front-end.
#pragma once

#define IDI_BRONTEL 1
#define IDB_HELP 2

#define IDC_QRB_HEX 101
#define IDC_QRB_HEADER 102
#define IDC_BTN_OPEN 103
#define IDC_RQUELLE 104
#define IDC_PB1 105
#define IDC_LABEL1 106
#define IDC_ZRB_HEX 107
#define IDC_ZRB_HEADER 108
#define IDC_BTN_SAVE 109
#define IDC_LZIEL 110
#define IDC_ZNAME 111
#define IDC_LABEL2 112
#define IDC_BTNHELP 113
#define IDC_GROUPBOX1 114
#define IDC_GROUPBOX2 115
#define IDC_BEVEL1 201
#define IDC_LISTBOX1 202
