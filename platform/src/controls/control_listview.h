// The report list view's state, shared by its messages and its painting.
#pragma once

#include <string>
#include <vector>

#include "controls/control_procs.h"

namespace platform::windows {

struct ListViewColumn {
  std::u16string text;
  int width = 0;
  int32_t format = LVCFMT_LEFT;
  int32_t image = -1;
};

struct ListViewState : WindowExtra {
  std::vector<ListViewColumn> columns;
  int count = 0;
  int focused = -1;
  int selected = -1;
  int top = 0;  // the first row shown
  uint32_t exStyle = 0;
  const icons::ImageList* smallImages = nullptr;
};

struct ListCell {
  std::u16string text;
  int32_t image = -1;
};

// Asks the list's parent for a cell (LVN_GETDISPINFO); the image only where one is shown.
ListCell RequestCell(WindowObject* list, int row, int column, bool withImage);

int RowHeight(WindowObject* list, const ListViewState& state);
int HeaderHeight(WindowObject* list, const ListViewState& state);
// Rows that fit wholly below the header; at least one.
int RowsPerPage(WindowObject* list, const ListViewState& state);

void PaintListView(WindowObject* list, const ListViewState& state, graphics::DeviceContext& dc);

}  // namespace platform::windows
