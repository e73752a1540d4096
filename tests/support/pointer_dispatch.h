// A pointer event of pointer.steps handed to a form, as a front end hands it
// over. Needs the platform layer, unlike the rest of the support library.
#pragma once

#include "platform/forms.h"
#include "support/pointer_steps.h"

namespace support {

inline void Dispatch(platform::TForm& form, const TPointerEvent& e) {
  const auto button =
      e.Secondary ? platform::TMouseButton::mbRight : platform::TMouseButton::mbLeft;
  switch (e.Kind) {
    case TPointerEvent::Down:
      form.DispatchMouseDown(button, 0, e.X, e.Y);
      break;
    case TPointerEvent::Up:
      form.DispatchMouseUp(button, 0, e.X, e.Y);
      break;
    case TPointerEvent::Move:
      form.DispatchMouseMove(0, e.X, e.Y);
      break;
    case TPointerEvent::Wheel:
      form.DispatchMouseWheel(0, e.Delta, e.X, e.Y);
      break;
  }
}

}  // namespace support
