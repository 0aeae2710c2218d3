// The window system's own cost: a message to a window found by its handle, a window with its
// children created and destroyed (its handles given out and retired), and the description of a
// dialog-sized tree of windows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/host/windows.h"
#include "platform/windows.h"

namespace {

namespace windows = platform::windows;
using windows::Window;

constexpr int kControls = 30;

Window* MakeTree() {
  Window* top = windows::CreateTopLevelWindow(windows::WindowKind::Dialog, u"Bench",
                                              {0, 20, 240, 300}, nullptr);
  for (int i = 0; i < kControls; ++i) {
    windows::CreateChildWindow(top, u"Custom", u"Label " + std::u16string(1, u'A' + i % 26),
                               windows::WS_VISIBLE, {4, 4 + 20 * i, 200, 22 + 20 * i}, 1000 + i);
  }
  return top;
}

void BM_SendMessageByHandle(benchmark::State& state) {
  Window* top = MakeTree();
  Window* control = windows::GetDlgItem(top, 1000 + kControls / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(windows::SendMessage(control, windows::WM_GETTEXTLENGTH, 0, 0));
  }
  windows::DestroyWindow(top);
}
BENCHMARK(BM_SendMessageByHandle);

void BM_CreateAndDestroyDialogTree(benchmark::State& state) {
  for (auto _ : state) windows::DestroyWindow(MakeTree());
  state.SetItemsProcessed(state.iterations() * (kControls + 1));
}
BENCHMARK(BM_CreateAndDestroyDialogTree);

void BM_DescribeDialogTree(benchmark::State& state) {
  Window* top = MakeTree();
  for (auto _ : state) benchmark::DoNotOptimize(windows::DescribeWindows());
  windows::DestroyWindow(top);
}
BENCHMARK(BM_DescribeDialogTree);

}  // namespace

BENCHMARK_MAIN();
