#pragma once

namespace brontel {

// Every control of the design, by handle: the window logic and the front-ends address a control
// only so, and a control that does not exist does not compile. The design's name of each is data
// of its description.
enum class ControlId {
  None,
  // Form1
  GroupBox1,
  GroupBox2,
  QRB_Hex,
  QRB_Header,
  Btn_Open,
  RQuelle,
  ZRB_Hex,
  ZRB_Header,
  Btn_Save,
  LZiel,
  ZName,
  PB1,
  Label1,
  Label2,
  BtnHelp,
  // OKBottomDlg
  Bevel1,
  OKBtn,
  CancelBtn,
  ListBox1,
};

}  // namespace brontel
