// The routine held against the model on one operand set in one environment,
// with everything needed to reproduce a mismatch in the message.  No test
// framework: the fuzzer and the tools use it as it is, and the GoogleTest
// suites through tests/support/model_matchers.h.
#ifndef DIVSC3_CHECK_AGAINST_MODEL_H
#define DIVSC3_CHECK_AGAINST_MODEL_H

#include "divsc3.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "binary32.h"
#include "divsc3_model.h"
#include "operand_generators.h"
#include "x87_environment.h"

namespace divsc3_check {

constexpr divsc3_model::rounding all_rounding_modes[] = {
    divsc3_model::rounding::nearest, divsc3_model::rounding::downward,
    divsc3_model::rounding::upward, divsc3_model::rounding::toward_zero};

constexpr int all_precisions[] = {64, 53, 24};

// The outcome of one comparison: true when the two agree, and otherwise a
// message that says how.
class verdict {
public:
  static verdict agreed() { return verdict(true, {}); }
  static verdict disagreed(std::string message) {
    return verdict(false, std::move(message));
  }
  explicit operator bool() const { return agreed_; }
  const char *message() const { return message_.c_str(); }

private:
  verdict(bool agreed, std::string message)
      : agreed_(agreed), message_(std::move(message)) {}
  bool agreed_;
  std::string message_;
};

// One model for each precision control; one instance per thread.
class against_model {
public:
  against_model() {
    for (int i = 0; i < 3; ++i)
      models_[i] = std::make_unique<divsc3_model::model>(all_precisions[i]);
  }

  verdict check(const operands &o, divsc3_model::rounding mode,
                int precision = 64) {
    __complex__ float q;
    {
      const x87_environment environment(mode, precision);
      q = __divsc3(o.a, o.b, o.c, o.d);
    }
    divsc3_model::model &m = model_for(precision);
    const divsc3_model::result r =
        m.divide(bits(o.a), bits(o.b), bits(o.c), bits(o.d), mode);
    if (same_binary32(r.x, bits(__real__ q)) &&
        same_binary32(r.y, bits(__imag__ q)))
      return verdict::agreed();
    std::ostringstream s;
    s << "mismatch for (" << describe(o.a) << " + " << describe(o.b) << "i) / ("
      << describe(o.c) << " + " << describe(o.d) << "i)\n"
      << "  rounding " << divsc3_model::name(mode) << ", precision "
      << precision << " bits\n"
      << "  routine: " << describe(bits(__real__ q)) << " + "
      << describe(bits(__imag__ q)) << "i\n"
      << "  model:   " << describe(r.x) << " + " << describe(r.y) << "i\n"
      << "  model's path: formula " << divsc3_model::name(r.formula)
      << ", recovery " << divsc3_model::name(r.recovery) << "\n"
      << "    ratio " << m.ratio() << "\n    denominator " << m.denominator()
      << "\n    x " << m.x() << "\n    y " << m.y() << "\n    delivered x "
      << m.delivered_x() << "\n    delivered y " << m.delivered_y();
    return verdict::disagreed(s.str());
  }

  divsc3_model::model &model_for(int precision) {
    return *models_[precision == 64 ? 0 : precision == 53 ? 1 : 2];
  }

private:
  std::unique_ptr<divsc3_model::model> models_[3];
};

} // namespace divsc3_check

#endif
