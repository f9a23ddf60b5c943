#pragma once
// A sound's fade level, stepped once per mixed frame so fades are linear in real time.
namespace sound {

class Fade {
 public:
  // Rises from silence to full over `seconds`; zero or less starts at full.
  static Fade In(double seconds);

  // Falls from the current level to silence over `seconds`; zero or less silences at once.
  // A fade-out already under way is kept when it would end sooner.
  void Out(double seconds);

  void Step();

  double Level() const { return level_; }
  bool FadingOut() const { return out_; }
  bool FadingIn() const { return !out_ && step_ > 0.0; }
  bool Silenced() const { return out_ && level_ <= 0.0; }
  // Not rising or falling: Step() changes nothing.
  bool Steady() const { return step_ == 0.0; }

 private:
  double level_ = 1.0;
  double step_ = 0.0;  // change per frame
  bool out_ = false;
};

}  // namespace sound
