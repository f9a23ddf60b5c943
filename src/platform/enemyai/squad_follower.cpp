/*
 * Adds SquadFollower and its reflected leader field to the type registry.
 */
#include "platform/enemyai/squad_follower.h"

#include "platform/enemyai/squad_leader.h"

namespace enemyai {
namespace {
const auto kSquadFollower = engine::Register<SquadFollower>("SquadFollower");
}  // namespace
}  // namespace enemyai
