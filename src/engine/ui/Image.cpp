/*
 * Limits the fill fraction, so 1.5 is stored as 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.f, 1.f);
}

}  // namespace Engine
