#pragma once
// The simulated ad network's own look: an interstitial whose close button comes after 3 s, a
// rewarded video with a 5 s countdown and a skip button (then a close that completes it), both
// over the whole canvas; and the banner as a strip at the bottom (or top) of the canvas.
#include "platform/engine/math.h"
#include "platform/render/canvas_layout.h"

namespace ads {
class AdMediation;
}

namespace render {

class UiRenderer;

enum class AdButton { None, CloseInterstitial, SkipVideo, CloseVideo };

// Where a button of the overlays sits on the canvas.
CanvasRect AdButtonRect(AdButton button);
// The overlay button shown now (one at a time): the interstitial's close once it shows, the
// video's skip while it runs and its close after; None when no ad is on show.
AdButton ShownAdButton(const ads::AdMediation& ads);
// The overlay button under `point` that is shown now; None when there is none.
AdButton AdButtonAt(const ads::AdMediation& ads, engine::Vec2 point);
// The canvas strip the banner covers while it is shown.
CanvasRect BannerRect(const ads::AdMediation& ads);

void DrawBanner(UiRenderer& ui, const ads::AdMediation& ads);
void DrawAdOverlay(UiRenderer& ui, const ads::AdMediation& ads);

}  // namespace render
