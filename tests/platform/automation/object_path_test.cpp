// Each way of naming an object reaches the object the game itself would.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "platform/automation/object_path.h"
#include "platform/engine/game_object.h"

namespace automation_test {
namespace {

class ObjectPaths : public DriverTest {
 protected:
  // The path of the object `text` names, as the engine writes paths ("" when nothing is there).
  std::string Resolve(const std::string& text) {
    std::string error;
    const auto path = automation::ParseObjectPath(text, &error);
    if (!path) return "";
    const engine::GameObject* object = automation::ResolveObjectPath(*path, engine, &error);
    return object ? engine::ObjectPathOf(object) : "";
  }
  engine::GameObject* Object(const std::string& text) {
    std::string error;
    const auto path = automation::ParseObjectPath(text, &error);
    return path ? automation::ResolveObjectPath(*path, engine, &error) : nullptr;
  }
};

TEST_F(ObjectPaths, AbsolutePathsWalkChildrenByNameActiveOrNot) {
  EXPECT_EQ(Resolve("/Canvas/Play"), "/Canvas/Play");
  EXPECT_EQ(Resolve("/Canvas/Hidden/Inner"), "/Canvas/Hidden/Inner");
  // The first root of that name, even an inactive one.
  EXPECT_EQ(Object("/Dup/X")->name(), "X");
  EXPECT_EQ(Object("/Dup/Y"), nullptr);
}

TEST_F(ObjectPaths, IndexStepsCountChildrenAndRoots) {
  EXPECT_EQ(Resolve("/Canvas/#1"), "/Canvas/Locked");
  EXPECT_EQ(Resolve("/#0/#4"), "/Canvas/Label");
  EXPECT_EQ(Object("/#2"), Object("Dup/Y")->parent());
  EXPECT_EQ(Resolve("/Canvas/#7"), "");
}

TEST_F(ObjectPaths, ANameStartsFromTheFirstActiveObjectAnywhere) {
  EXPECT_EQ(Resolve("Label"), "/Canvas/Label");
  EXPECT_NE(Object("Dup/Y"), nullptr);  // the inactive "Dup" is passed over
  EXPECT_EQ(Object("Dup/X"), nullptr);
  EXPECT_EQ(Object("Hidden"), nullptr);  // not active
  EXPECT_EQ(Object("Inner"), nullptr);   // inactive in the hierarchy
}

TEST_F(ObjectPaths, PersistentObjectsAreRootsToo) {
  engine.LoadScene("Other");
  engine.Step(1.0 / 60);
  EXPECT_NE(Object("/Elsewhere"), nullptr);
  EXPECT_EQ(Object("/Canvas"), nullptr);
  EXPECT_EQ(Object("/Keeper/Inside")->name(), "Inside");
  EXPECT_EQ(Object("Keeper/Inside")->name(), "Inside");
}

TEST_F(ObjectPaths, ATypeNamesTheObjectOfItsFirstRunningBehaviour) {
  // "Resting" carries a disabled probe before the running one on "Probe".
  EXPECT_EQ(Resolve("@DriverProbe"), "/Probe");
  EXPECT_EQ(Resolve("@Slider"), "/Canvas/Volume");
  EXPECT_EQ(Resolve("@Text"), "/Canvas/Label");
}

TEST_F(ObjectPaths, APersistentInstanceComesBeforeTheScenes) {
  engine.CreateObject("Second", engine.Find("Keeper")).Add<DriverProbe>();
  EXPECT_EQ(Resolve("@DriverProbe"), "/Keeper/Second");
}

TEST_F(ObjectPaths, WithoutARunningOneATypeNamesTheFirstObjectCarryingIt) {
  engine.Find("Probe")->SetActive(false);
  EXPECT_EQ(Resolve("@DriverProbe"), "/Resting");
  // The only button on an inactive object still names it once the active ones are gone.
  for (const char* name : {"Play", "Locked", "Off"}) Object(std::string("/Canvas/") + name)->SetActive(false);
  EXPECT_EQ(Resolve("@Button"), "/Canvas/Play");
}

TEST_F(ObjectPaths, ATypeFieldNamesTheObjectItReferences) {
  EXPECT_EQ(Resolve("@DriverProbe.target"), "/Canvas/Label");
  engine.Find("Probe")->SetActive(false);
  EXPECT_EQ(Resolve("@DriverProbe.target"), "/Canvas/Bar");  // the field of the one @DriverProbe names
}

TEST_F(ObjectPaths, ATypeFieldReferencingNothingIsNotFound) {
  Probe().target = engine::ObjectHandle();
  std::string error;
  const auto path = automation::ParseObjectPath("@DriverProbe.target/X", &error);
  ASSERT_TRUE(path);
  EXPECT_EQ(automation::ResolveObjectPath(*path, engine, &error), nullptr);
  EXPECT_NE(error.find("DriverProbe.target references no object"), std::string::npos) << error;
}

TEST_F(ObjectPaths, StepsGoOnFromEveryStart) {
  Object("/Canvas/Hidden")->SetActive(true);
  EXPECT_EQ(Resolve("Hidden/Inner"), "/Canvas/Hidden/Inner");
  EXPECT_EQ(Resolve("Hidden/#0"), "/Canvas/Hidden/Inner");
  EXPECT_EQ(Resolve("@DriverProbe.target/#0"), "");  // the label has no children
}

TEST_F(ObjectPaths, ObjectsAwaitingDestructionAreGone) {
  engine.Destroy(*Object("/Canvas/Label"));
  EXPECT_EQ(Resolve("/Canvas/Label"), "");
  EXPECT_EQ(Resolve("/Canvas/#4"), "");  // still counted among the children until the frame ends
  EXPECT_EQ(Resolve("Label"), "");
  EXPECT_EQ(Resolve("@Text"), "");
}

}  // namespace
}  // namespace automation_test
