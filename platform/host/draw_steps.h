#ifndef VARNEL_PLATFORM_HOST_DRAW_STEPS_H_
#define VARNEL_PLATFORM_HOST_DRAW_STEPS_H_

// The steps of a page draw and what they share: the options, the clock and
// the drawing being filled.

#include <chrono>
#include <string>
#include <vector>

#include "platform/cca_matrix.h"
#include "varnel/host_draw.h"

class ICA_Device;

namespace varnel {
namespace host {

class DrawRun {
 public:
  DrawRun(const DrawOptions& options, PageDrawing& drawing);

  const DrawOptions& options() const { return options_; }
  // Records what was left out; false when that ends the draw (`strict`).
  bool LeaveOut(const std::vector<std::string>& lines);
  // False, with the failure recorded, once the draw is past its time.
  bool InTime();
  bool Fail(DrawFailure failure, std::string message);
  // A failure of a step that says its own kind (a page that does not load).
  bool Fail(DrawFailure failure, Error error);

 private:
  const DrawOptions& options_;
  PageDrawing& drawing_;
  const std::chrono::steady_clock::time_point started_;
};

// Every seal annotation of the page onto the device; false when the draw
// ends (strict, time).
bool DrawSeals(DrawRun& run, Page& page, ICA_Device& device, const CCA_Matrix& matrix);

}  // namespace host
}  // namespace varnel

#endif  // VARNEL_PLATFORM_HOST_DRAW_STEPS_H_
