// The real Win32 window in this process, at the DPI the system gives (the wine window check runs
// it at 96, 144 and 192): what only the window's own controls can tell.
// windows.h first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TForm1.h"
#include "TOKBottomDlg.h"
#include "WindowFonts.h"
#include "os/WideText.h"

namespace brontel::win32 {
namespace {

// The common controls, as the program's start-up makes them ready; the program's manifest and
// resources are linked in, so the controls are those of the program, at the true DPI.
void prepareControls() {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
}

// The first child of `parent` of window class `type` whose style has all of `style`.
HWND childOf(HWND parent, const wchar_t* type, LONG style = 0) {
  for (HWND child = ::FindWindowExW(parent, nullptr, type, nullptr); child;
       child = ::FindWindowExW(parent, child, type, nullptr))
    if ((::GetWindowLongW(child, GWL_STYLE) & style) == style) return child;
  return nullptr;
}

int clientHeight(HWND control) {
  RECT client{};
  ::GetClientRect(control, &client);
  return client.bottom - client.top;
}

// A converted source of `size` bytes, so that the listing and the preview have lines.
class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    prepareControls();
    wchar_t folder[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    source_ = std::filesystem::path(folder) / L"brontel-window-test.bin";
    std::ofstream(source_, std::ios::binary) << std::string(3000, '\x5A');
    form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    ASSERT_TRUE(form_->handle()) << "no window: the test needs a desktop (a display under wine)";
    ::ShowWindow(form_->handle(), SW_SHOW);
    form_->logic().convertFile(WideText::toUtf8(source_.wstring()));
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::remove(source_);
  }

  std::filesystem::path source_;
  std::unique_ptr<TForm1> form_;
};

TEST_F(Win32Window, ListsShowWholeRowsAtThisDpi) {
  HWND listing = childOf(form_->handle(), WC_LISTVIEWW);
  ASSERT_TRUE(listing);
  RECT item{};
  ASSERT_TRUE(ListView_GetItemRect(listing, 0, &item, LVIR_BOUNDS));
  const int row = item.bottom - item.top;
  EXPECT_GT(clientHeight(listing), row);
  EXPECT_EQ(clientHeight(listing) % row, 0) << "rows of " << row << " px at " << form_->dpi();

  TOKBottomDlg help(::GetModuleHandleW(nullptr), form_->handle(), form_->fonts(), form_->dpi());
  HWND lines = childOf(help.handle(), L"LISTBOX");
  ASSERT_TRUE(lines);
  const int line = static_cast<int>(::SendMessageW(lines, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(line, 0);
  EXPECT_EQ(clientHeight(lines) % line, 0) << "lines of " << line << " px at " << form_->dpi();
}

// Tab, as the dialog manager takes it, into the filled preview: its first line stays at the top
// and nothing is selected, so the first bytes stay in view.
TEST_F(Win32Window, TabIntoThePreviewKeepsItsFirstBytesInView) {
  HWND preview = childOf(form_->handle(), WC_EDITW, ES_MULTILINE);
  ASSERT_TRUE(preview);
  ASSERT_GT(::GetWindowTextLengthW(preview), 0);
  HWND before = ::GetNextDlgTabItem(form_->handle(), preview, TRUE);
  ASSERT_TRUE(before);
  ::SetFocus(before);
  MSG tab{before, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  ASSERT_TRUE(::IsDialogMessageW(form_->handle(), &tab));
  ASSERT_EQ(::GetFocus(), preview);
  EXPECT_EQ(::SendMessageW(preview, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  DWORD start = 0, end = 0;
  ::SendMessageW(preview, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end) << "selected " << start << " to " << end;
}

// Tab into the filled listing puts the focus on a line, the first where none was chosen, with
// nothing selected, so that a screen reader has a line to read.
TEST_F(Win32Window, TabIntoTheListingFocusesItsFirstLine) {
  HWND listing = childOf(form_->handle(), WC_LISTVIEWW);
  ASSERT_TRUE(listing);
  ASSERT_GT(ListView_GetItemCount(listing), 0);
  ASSERT_EQ(ListView_GetNextItem(listing, -1, LVNI_FOCUSED), -1);
  HWND before = ::GetNextDlgTabItem(form_->handle(), listing, TRUE);
  ASSERT_TRUE(before);
  ::SetFocus(before);
  MSG tab{before, WM_KEYDOWN, VK_TAB, 0, 0, {}};
  ASSERT_TRUE(::IsDialogMessageW(form_->handle(), &tab));
  ASSERT_EQ(::GetFocus(), listing);
  EXPECT_EQ(ListView_GetNextItem(listing, -1, LVNI_FOCUSED), 0);
  EXPECT_EQ(ListView_GetSelectedCount(listing), 0u);
}

}  // namespace
}  // namespace brontel::win32
