#pragma once
// Placed in content as authored; it has no data and no behaviour.
#include "platform/engine/behaviour.h"

class GameScore : public engine::Behaviour {};
