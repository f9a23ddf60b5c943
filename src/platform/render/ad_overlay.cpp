/*
 * Draws the banner and the full-screen ads, and tells which ad button lies under a point. Both
 * sides read the same AdMediation and keep nothing themselves: AdButtonRect gives the place for
 * drawing and for hits, and ShownAdButton tests the same conditions as DrawAdOverlay, so the
 * button that answers a press is the one drawn. A change to one of those conditions has to be made
 * in both.
 */
#include "platform/render/ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/ads/ad_mediation.h"
#include "platform/render/ui_renderer.h"

namespace render {
namespace {

using engine::Color;
using engine::TextAlignment;

constexpr Color kShade{8, 10, 14, 240};
constexpr Color kCard{22, 104, 116, 255};
constexpr Color kAmber{255, 196, 64, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{178, 186, 194, 255};
constexpr Color kButton{44, 50, 60, 235};
constexpr Color kBarBack{56, 62, 72, 255};

constexpr CanvasRect kCardRect{240, 120, 800, 420};
constexpr float kBannerHeight = 64;

void DrawButton(UiRenderer& ui, AdButton button, const char* text, int size) {
  const CanvasRect rect = AdButtonRect(button);
  ui.FillRect(rect, kButton);
  ui.FillRect({rect.x, rect.y + rect.h - 3, rect.w, 3}, kAmber);
  ui.DrawLabel(text, size, kWhite, rect);
}

// The shade covers the whole canvas and so has to be drawn first; the card, its amber band and the
// labels go on top.
void DrawCard(UiRenderer& ui, const char* kind, const char* headline, const char* body) {
  ui.FillRect(kFullCanvas, kShade);
  ui.DrawLabel(kind, 22, kGrey, {28, 24, 500, 40}, TextAlignment::MiddleLeft);
  ui.FillRect(kCardRect, kCard);
  ui.FillRect({kCardRect.x, kCardRect.y, kCardRect.w, 10}, kAmber);
  ui.DrawLabel(headline, 46, kWhite, {kCardRect.x + 40, kCardRect.y + 90, kCardRect.w - 80, 90});
  ui.DrawLabel(body, 26, kWhite, {kCardRect.x + 40, kCardRect.y + 210, kCardRect.w - 80, 100});
}

// Rounds up, so 4.2 s reads 5 and 0.3 s reads 1: the countdown does not reach 0 while time is
// left.
std::string WholeSeconds(double seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

}  // namespace

CanvasRect AdButtonRect(AdButton button) {
  switch (button) {
    // Both close buttons share one place. Skip has the same right edge, 1040 + 212 = 1180 + 72 =
    // 1252, but sits far lower, so a press on Skip's place just after the video ends does not hit
    // the close button.
    case AdButton::CloseInterstitial:
    case AdButton::CloseVideo: return {1180, 24, 72, 72};
    case AdButton::SkipVideo: return {1040, 628, 212, 64};
    case AdButton::None: break;
  }
  return {};
}

AdButton ShownAdButton(const ads::AdMediation& ads) {
  if (ads.OnShow() == ads::AdOnShow::Interstitial && ads.InterstitialCloseButtonShown()) return AdButton::CloseInterstitial;
  if (ads.OnShow() == ads::AdOnShow::Rewarded)
    return ads.RewardedSecondsLeft() > 0 ? AdButton::SkipVideo : AdButton::CloseVideo;
  return AdButton::None;
}

AdButton AdButtonAt(const ads::AdMediation& ads, engine::Vec2 point) {
  const AdButton shown = ShownAdButton(ads);
  return shown != AdButton::None && AdButtonRect(shown).Contains(point) ? shown : AdButton::None;
}

CanvasRect BannerRect(const ads::AdMediation& ads) {
  const auto placement = ads.ShownBanner();
  if (!placement) return {};
  // A bottom banner begins its own height, 64, above the canvas's lower edge; a position other
  // than TOP counts as bottom.
  const float top = placement->position == ads::BannerPosition::TOP ? 0 : kFullCanvas.h - kBannerHeight;
  return {0, top, kFullCanvas.w, kBannerHeight};
}

void DrawBanner(UiRenderer& ui, const ads::AdMediation& ads) {
  if (!ads.BannerShown()) return;
  const CanvasRect strip = BannerRect(ads);
  ui.FillRect(strip, {20, 26, 34, 245});
  const bool top = ads.ShownBanner()->position == ads::BannerPosition::TOP;
  // The 2-unit line runs along the inner edge: at strip.y + 62 for a top banner, at strip.y for a
  // bottom one.
  ui.FillRect({strip.x, top ? strip.y + strip.h - 2 : strip.y, strip.w, 2}, kAmber);
  ui.FillRect({16, strip.y + 18, 44, 28}, kAmber);
  ui.DrawLabel("AD", 18, {20, 26, 34, 255}, {16, strip.y + 18, 44, 28});
  ui.DrawLabel("Strikeline Ad Network: more games for your next break", 24, kWhite,
               {76, strip.y, strip.w - 92, strip.h}, TextAlignment::MiddleLeft);
}

void DrawAdOverlay(UiRenderer& ui, const ads::AdMediation& ads) {
  switch (ads.OnShow()) {
    case ads::AdOnShow::None: return;
    case ads::AdOnShow::Interstitial: {
      DrawCard(ui, "Advertisement", "Strikeline Ad Network", "Your next favourite game could be here.");
      if (ads.InterstitialCloseButtonShown()) {
        DrawButton(ui, AdButton::CloseInterstitial, "\u00d7", 48);
      } else {
        // The text's area, x 760 to 1252, takes in the close button's place, 1180 to 1252, which
        // works as the two are not drawn together.
        const double left = ads::AdMediation::kInterstitialCloseButtonDelay - ads.SecondsOnShow();
        ui.DrawLabel("You can close this ad in " + WholeSeconds(left), 22, kGrey, {760, 24, 492, 72},
                     TextAlignment::MiddleRight);
      }
      return;
    }
    case ads::AdOnShow::Rewarded: {
      const double left = ads.RewardedSecondsLeft();
      // The network knows nothing of what the game pays for a video, so it claims nothing: the
      // game's own screens show what was paid.
      DrawCard(ui, "Video", "Strikeline Ad Network", "Watch to the end, or skip it.");
      const CanvasRect bar{kCardRect.x, kCardRect.y + kCardRect.h + 40, kCardRect.w, 14};
      const double length = ads::AdMediation::kRewardedVideoLength;
      ui.FillRect(bar, kBarBack);
      // Grows with the part played: with a quarter of the length left, 800 * (1 - 0.25) = 600 of
      // the 800 units are amber.
      ui.FillRect({bar.x, bar.y, static_cast<float>(bar.w * (1 - left / length)), bar.h}, kAmber);
      if (left > 0) {
        ui.DrawLabel("Video ends in " + WholeSeconds(left) + " s", 26, kWhite, {bar.x, bar.y + 24, bar.w, 40});
        DrawButton(ui, AdButton::SkipVideo, "Skip", 28);
      } else {
        ui.DrawLabel("Video complete", 26, kAmber, {bar.x, bar.y + 24, bar.w, 40});
        DrawButton(ui, AdButton::CloseVideo, "\u00d7", 48);
      }
      return;
    }
  }
}

}  // namespace render
