#include "diagnostics/FpsDisplay.h"

#include <fmt/format.h>

#include "platform/core/World.h"

namespace game {

namespace {
constexpr platform::Color kOutline{0.12f, 0.06f, 0.16f, 0.9f};
}  // namespace

FpsDisplay::Label FpsDisplay::LabelFor(int screenWidth, int screenHeight) {
    const int band = screenHeight / 10;
    Label label;
    label.position = {0.0f, float(screenHeight - band), float(screenWidth), float(band)};
    label.style.alignment = platform::TextAnchor::UpperLeft;
    label.style.fontSize = band;
    label.style.textColor = platform::Color::White();
    // A dark rim keeps the white text readable over the light interface and the dark scene.
    label.style.outlineColor = kOutline;
    return label;
}

void FpsDisplay::LateUpdate() {
    const float now = float(GetWorld().Time().gameTime);
    const float elapsed = now - startTime;
    ++flameCnt;
    dt = elapsed;
    if (elapsed >= interval) {
        fps = int32_t(float(flameCnt) / elapsed);
        flameCnt = 0;
        startTime = float(GetWorld().Time().gameTime);
    }
}

void FpsDisplay::OnGUI() {
    const platform::Screen& screen = GetWorld().GetScreen();
    // A fresh style for every draw.
    const Label label = LabelFor(screen.width, screen.height);
    platform::GUI::Label(label.position, fmt::format("FPS:{}", fps), label.style);
}

}  // namespace game
