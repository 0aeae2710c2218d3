// What a stock program shows below its title: each program module links one kind of view.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/graphics.h"
#include "platform/modules.h"

namespace tsstock {

class ProgramView {
 public:
  virtual ~ProgramView() = default;
  // Draws inside body, in screen pixels.
  virtual void Paint(platform::graphics::DeviceContext& dc,
                     const platform::graphics::Rect& body) = 0;
  // A key the program's window leaves to its view; true when what the view shows changed.
  virtual bool Key(uint16_t key) = 0;
};

// The view of the program module, for the body rectangle it will paint in.
std::unique_ptr<ProgramView> CreateProgramView(platform::modules::Module* self,
                                               std::u16string_view commandLine,
                                               const platform::graphics::Rect& body);

}  // namespace tsstock
