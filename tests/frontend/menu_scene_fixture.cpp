/*
 * Builds a complete menu scene as JSON text, runs it in a real engine with its services, and gives
 * the tests short ways to act on it and read it. The constructor provides the services and
 * registers the two story scenes; Start then joins the JSON pieces, loads the result and runs a
 * frame. After that the helpers look objects up by path, and the events and log lines are counted
 * from the records kept by the services and the engine. Preferences set before Start are seen by
 * the menu as it starts; later changes need a call that redraws.
 */
#include "menu_scene_fixture.h"

// gcc 12 at -O3 sees a false overflow in the WAV helpers' inlined tag copies.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
#include "../services/game_platform.h"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>

#include "platform/engine/scene_loader.h"
#include "profile/static_key.h"

namespace frontend_test {
namespace {

// First part of the scene's object array: services and catalogues. It ends in a comma because
// kCanvas follows. Tests address stores and items by their position here, so reordering entries
// changes what 0:1 or 2:0 means. The stores hold three, two and one items, which gives wrap-around
// and out-of-range cases different results. The grenade store has one pack priced in cash and one
// in medals, so both payments can be tried on a supply. Harbour has five levels and Desert two. Of
// the two promotions, the first has a web link and the second has not.
constexpr const char* kCatalogues = R"json(
  {"name":"Analytics","behaviours":[{"type":"GameAnalytics"}]},
  {"name":"Audio","behaviours":[{"type":"AudioClipFiles","uiButtonClickAudioClip":"click","backgroundMusicAudioClip":"music"}]},
  {"name":"Ads","behaviours":[{"type":"AdsManager"}]},
  {"name":"Data","behaviours":[{"type":"GameData","allStoryInformation":[
    {"storyName":"Harbour","storySceneName":"Story1","storyImage":"story/harbour","allLevelInformation":[
      {"levelTitle":"Dock 1","levelDescription":"Desc 1"},{"levelTitle":"Dock 2","levelDescription":"Desc 2"},
      {"levelTitle":"Dock 3","levelDescription":"Desc 3"},{"levelTitle":"Dock 4","levelDescription":"Desc 4"},
      {"levelTitle":"Dock 5","levelDescription":"Desc 5"}]},
    {"storyName":"Desert","storySceneName":"Story2","storyImage":"story/desert","allLevelInformation":[
      {"levelTitle":"Dune 1","levelDescription":"Sand 1"},{"levelTitle":"Dune 2","levelDescription":"Sand 2"}]}]}]},
  {"name":"Stores","behaviours":[{"type":"StoreData","allStoreInformation":[
    {"storeName":"Guns","allInventroyInformation":[WEAPONS]},
    {"storeName":"Garnade","allInventroyInformation":[
      {"inventoryType":"Garnade","inventoryTitle":"Frag pack","inventoryDescription":"Three frags","inventorySprite":"items/frag",
       "inventoryPrice":100,"inventoryAmmo":3,"buyingType":"Cash"},
      {"inventoryType":"Garnade","inventoryTitle":"Sticky pack","inventoryPrice":2,"inventoryAmmo":4,"buyingType":"Medal"}]},
    {"storeName":"Health","allInventroyInformation":[
      {"inventoryType":"Health","inventoryTitle":"Medkit","inventoryDescription":"One kit","inventorySprite":"items/medkit",
       "inventoryPrice":50,"inventoryAmmo":1,"buyingType":"Cash"}]}]}]},
  {"name":"Economy","behaviours":[{"type":"GameEconomy"}]},
  {"name":"Promotion","behaviours":[{"type":"HotGames","menuHotGameIcon":"/Canvas/MenuScreen/HotIcon",
    "exitHotGameIcon":"/Canvas/ExitScreen/HotIcon","hotGames":[
      {"image":"promo/alpha","url":"https://games.example/alpha"},
      {"image":"promo/beta","url":"javascript:alert(1)"}]}]},)json";

// Replaces the word WEAPONS in two places, the first store and the GameInventory object, so both
// lists have the same weapons at the same indexes. It goes between existing brackets and therefore
// has no comma at its end. The order indexes 2, 4 and 3 differ from the positions 0, 1 and 2, so a
// test notices when one is used for the other. Two primaries and one secondary allow a primary to
// be replaced, and the pistol is the weapon priced in medals.
constexpr const char* kWeapons = R"json(
      {"inventoryTitle":"Rifle","inventoryDescription":"Long","inventorySprite":"items/rifle","inventoryPrice":500,
       "gunType":"Primary","buyingType":"Cash","OryxWeaponOrderIndex":2},
      {"inventoryTitle":"Pistol","inventoryDescription":"Short","inventorySprite":"items/pistol","inventoryPrice":3,
       "gunType":"Secondary","buyingType":"Medal","OryxWeaponOrderIndex":4},
      {"inventoryTitle":"Shotgun","inventoryDescription":"Wide","inventorySprite":"items/shotgun","inventoryPrice":300,
       "gunType":"Primary","buyingType":"Cash","OryxWeaponOrderIndex":3})json";

// The screens and their widgets; the object names are the paths used by the tests, by kManagers
// and by kScreens, so a rename must be made in all of them. The row templates are inactive, and a
// copy must be switched on to be seen. Each template wraps an inner part, which gives filled lists
// their two-level paths such as Content/0/0. Both pop-ups start inactive, but the other screens do
// not, so showing a single screen after the start depends on the menu hiding the rest. Buttons and
// sliders name their handlers by target object and method. The comma at the end joins it to
// kManagers.
constexpr const char* kCanvas = R"json(
  {"name":"Canvas","children":[
    {"name":"MenuScreen","children":[
      {"name":"Medal","behaviours":[{"type":"Text"}]},{"name":"Cash","behaviours":[{"type":"Text"}]},
      {"name":"Stars","behaviours":[{"type":"Text"}]},
      {"name":"Badge","children":[{"name":"Count","behaviours":[{"type":"Text"}]}]},
      {"name":"HotIcon","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Promotion","method":"HotGames.GoToHotGameLink"}]}]},
      {"name":"MedalBtn","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.GoToMedalScreen"}]}]}]},
    {"name":"MedalScreen","children":[
      {"name":"Medal","behaviours":[{"type":"Text"}]},{"name":"Cash","behaviours":[{"type":"Text"}]},
      {"name":"Content"},
      {"name":"RowRef","active":false,"children":[
        {"name":"BG","children":[
          {"name":"ClaimBtn","behaviours":[{"type":"Button","interactable":false}],
           "children":[{"name":"ClaimBtnText","behaviours":[{"type":"Text"}]}]},
          {"name":"QuestDescription","behaviours":[{"type":"Text"}]}]},
        {"name":"MedalReward","behaviours":[{"type":"Text"}]}]},
      {"name":"Back","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.BackToMenuScreen"}]}]}]},
    {"name":"ScoreScreen","children":[
      {"name":"Medal","behaviours":[{"type":"Text"}]},{"name":"Cash","behaviours":[{"type":"Text"}]},
      {"name":"Kills","behaviours":[{"type":"Text"}]},{"name":"HeadShots","behaviours":[{"type":"Text"}]},
      {"name":"Accuracy","behaviours":[{"type":"Text"}]},{"name":"Longest","behaviours":[{"type":"Text"}]},
      {"name":"Time","behaviours":[{"type":"Text"}]},{"name":"TotalMedals","behaviours":[{"type":"Text"}]}]},
    {"name":"InventoryScreen","children":[
      {"name":"Medal","behaviours":[{"type":"Text"}]},{"name":"Cash","behaviours":[{"type":"Text"}]},
      {"name":"Grenade","behaviours":[{"type":"Text"}]},{"name":"Health","behaviours":[{"type":"Text"}]},
      {"name":"Armor","behaviours":[{"type":"Text"}]},
      {"name":"MainGun","behaviours":[{"type":"Image"}]},
      {"name":"Heading","behaviours":[{"type":"Text"}]},{"name":"Description","behaviours":[{"type":"Text"}]},
      {"name":"Title","behaviours":[{"type":"Text"}]},{"name":"Price","behaviours":[{"type":"Text"}]},
      {"name":"Buy","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.ItemBuyFromInventory"}]}]},
      {"name":"Use","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.ItemUseFromInventory"}]}]},
      {"name":"TypeInfo","children":[{"name":"Text","behaviours":[{"type":"Text"}]}]},
      {"name":"Next","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.NextInventoryWeapon"}]}]},
      {"name":"Previous","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.PreviousInventoryWeapon"}]}]},
      {"name":"Content"},
      {"name":"EntryRef","active":false,"children":[
        {"name":"Inventory","behaviours":[{"type":"Button"}],"children":[
          {"name":"ItemIcon","behaviours":[{"type":"Image"}]},
          {"name":"Title","children":[{"name":"Text","behaviours":[{"type":"Text"}]}]},
          {"name":"BuyInfo","children":[
            {"name":"AmountText","behaviours":[{"type":"Text"}]},
            {"name":"CashImage","active":false},{"name":"MedalImage","active":false}]},
          {"name":"SelectInfo","children":[{"name":"InfoText","behaviours":[{"type":"Text"}]}]}]}]}]},
    {"name":"StoryAndLevelScreen","children":[
      {"name":"StoryContent"},
      {"name":"StoryRef","active":false,"children":[
        {"name":"StoryBtn","behaviours":[{"type":"Image"},{"type":"Button"}],
         "children":[{"name":"Text","behaviours":[{"type":"Text"}]}]}]},
      {"name":"LevelContent"},
      {"name":"LevelRef","active":false,"children":[
        {"name":"Level","behaviours":[{"type":"Button"}],"children":[
          {"name":"LevelTitle","behaviours":[{"type":"Text"}]},
          {"name":"LevelDescription","behaviours":[{"type":"Text"}]},
          {"name":"LockIcon"},
          {"name":"Stars","children":[
            {"name":"S0","behaviours":[{"type":"Image","color":[90,90,90,255]}]},
            {"name":"S1","behaviours":[{"type":"Image","color":[90,90,90,255]}]},
            {"name":"S2","behaviours":[{"type":"Image","color":[90,90,90,255]}]}]}]}]},
      {"name":"LevelName","behaviours":[{"type":"Text"}]},
      {"name":"LevelDescription","behaviours":[{"type":"Text"}]},
      {"name":"LevelImage","behaviours":[{"type":"Image"}]},
      {"name":"Play","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.GamePlayButtonClicked"}]}]}]},
    {"name":"StoreScreen","children":[
      {"name":"Medal","behaviours":[{"type":"Text"}]},{"name":"Cash","behaviours":[{"type":"Text"}]},
      {"name":"Content"},
      {"name":"TabRef","active":false,"children":[
        {"name":"StoreBtn","behaviours":[{"type":"Image"},{"type":"Button"}],
         "children":[{"name":"Text","behaviours":[{"type":"Text"}]}]}]}]},
    {"name":"SettingScreen","children":[
      {"name":"SoundOn","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.SoundOnButtonClicked"}]}]},
      {"name":"SoundOff","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.SoundOffButtonClicked"}]}]},
      {"name":"MusicOn","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.MusicOnButtonClicked"}]}]},
      {"name":"MusicOff","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.MusicOffButtonClicked"}]}]},
      {"name":"GraphicHigh","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.GraphicHighButtonClicked"}]}]},
      {"name":"GraphicLow","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.GraphicLowButtonClicked"}]}]},
      {"name":"AutoFireOn","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.AutoFireOnButtonClicked"}]}]},
      {"name":"AutoFireOff","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.AutoFireOffButtonClicked"}]}]},
      {"name":"Aim","behaviours":[{"type":"Slider","value":0.5,"minValue":0,"maxValue":1,
        "onValueChanged":[{"target":"/Menu","method":"Menu.AIMSensitivityButtonClicked"}]}]},
      {"name":"MusicVolume","behaviours":[{"type":"Slider","value":1,"minValue":0,"maxValue":1,
        "onValueChanged":[{"target":"/Menu","method":"Menu.MusicVolumeSliderChanged"}]}]},
      {"name":"EffectsVolume","behaviours":[{"type":"Slider","value":1,"minValue":0,"maxValue":1,
        "onValueChanged":[{"target":"/Menu","method":"Menu.EffectsVolumeSliderChanged"}]}]},
      {"name":"InterfaceVolume","behaviours":[{"type":"Slider","value":1,"minValue":0,"maxValue":1,
        "onValueChanged":[{"target":"/Menu","method":"Menu.InterfaceVolumeSliderChanged"}]}]}]},
    {"name":"LoadingScreen","children":[
      {"name":"Bar","behaviours":[{"type":"Image","fillAmount":0}]},{"name":"Percent","behaviours":[{"type":"Text"}]}]},
    {"name":"ExitScreen","behaviours":[{"type":"OnShowScreen"}],"children":[
      {"name":"HotIcon","behaviours":[{"type":"Image"},{"type":"Button","onClick":[{"target":"/Promotion","method":"HotGames.GoToHotGameLink"}]}]}]},
    {"name":"PopUpSuccess","active":false,"children":[
      {"name":"Close","behaviours":[{"type":"Button","onClick":[{"target":"/Menu","method":"Menu.BackFromPopUpScreen"}]}]}]},
    {"name":"PopUpFailed","active":false}]},)json";

// The behaviours that run the menu, connected by path to the widgets of kCanvas. It is the last
// piece of the array, so it must not end in a comma. The four quests have different types, targets
// and rewards, which lets a test tell which one was advanced or paid. The lit star colour differs
// from the grey of the canvas, so a lit star can be told from an untouched one. The store address
// ends in a slash and the developer id contains a space, both of which matter when the links are
// joined.
constexpr const char* kManagers = R"json(
  {"name":"UI","behaviours":[{"type":"UpdateUI",
    "menuMedalText":"/Canvas/MenuScreen/Medal","menuCashText":"/Canvas/MenuScreen/Cash",
    "menuStarsText":"/Canvas/MenuScreen/Stars","menuClaimReward":"/Canvas/MenuScreen/Badge",
    "menuClaimRewardText":"/Canvas/MenuScreen/Badge/Count",
    "scoreMedalText":"/Canvas/ScoreScreen/Medal","scoreCashText":"/Canvas/ScoreScreen/Cash",
    "scoreTotalKillsText":"/Canvas/ScoreScreen/Kills","scoreTotalHeadShotsText":"/Canvas/ScoreScreen/HeadShots",
    "scoreOverallAccuracyText":"/Canvas/ScoreScreen/Accuracy","scoreLongestShotDistanceText":"/Canvas/ScoreScreen/Longest",
    "scoreTotalTimePlayedText":"/Canvas/ScoreScreen/Time","scoreTotalMedalsText":"/Canvas/ScoreScreen/TotalMedals",
    "questContent":"/Canvas/MedalScreen/Content","questRef":"/Canvas/MedalScreen/RowRef",
    "questMedalText":"/Canvas/MedalScreen/Medal","questCashText":"/Canvas/MedalScreen/Cash",
    "storeMedalText":"/Canvas/StoreScreen/Medal","storeCashText":"/Canvas/StoreScreen/Cash",
    "storeContent":"/Canvas/StoreScreen/Content","storeBtnRef":"/Canvas/StoreScreen/TabRef",
    "soundOn":"/Canvas/SettingScreen/SoundOn","soundOff":"/Canvas/SettingScreen/SoundOff",
    "musicOn":"/Canvas/SettingScreen/MusicOn","musicOff":"/Canvas/SettingScreen/MusicOff",
    "graphicHigh":"/Canvas/SettingScreen/GraphicHigh","graphicLow":"/Canvas/SettingScreen/GraphicLow",
    "autoFireOn":"/Canvas/SettingScreen/AutoFireOn","autoFireOff":"/Canvas/SettingScreen/AutoFireOff",
    "aimSensitivity":"/Canvas/SettingScreen/Aim","musicVolume":"/Canvas/SettingScreen/MusicVolume",
    "effectsVolume":"/Canvas/SettingScreen/EffectsVolume","interfaceVolume":"/Canvas/SettingScreen/InterfaceVolume",
    "inventoryContent":"/Canvas/InventoryScreen/Content","inventoryRef":"/Canvas/InventoryScreen/EntryRef",
    "invMedalText":"/Canvas/InventoryScreen/Medal","invCashText":"/Canvas/InventoryScreen/Cash",
    "invGernadeText":"/Canvas/InventoryScreen/Grenade","invHealthText":"/Canvas/InventoryScreen/Health",
    "invArmorText":"/Canvas/InventoryScreen/Armor","mainGunImage":"/Canvas/InventoryScreen/MainGun",
    "gunHeading":"/Canvas/InventoryScreen/Heading","gunDescription":"/Canvas/InventoryScreen/Description",
    "gunTitle":"/Canvas/InventoryScreen/Title","gunPriceValue":"/Canvas/InventoryScreen/Price",
    "gunBuyButton":"/Canvas/InventoryScreen/Buy","gunUseButton":"/Canvas/InventoryScreen/Use",
    "gunTypeInfo":"/Canvas/InventoryScreen/TypeInfo",
    "storyContent":"/Canvas/StoryAndLevelScreen/StoryContent","storyRef":"/Canvas/StoryAndLevelScreen/StoryRef",
    "storyNormalImage":"ui/normal","storySelecedImage":"ui/selected",
    "levelContent":"/Canvas/StoryAndLevelScreen/LevelContent","levelRef":"/Canvas/StoryAndLevelScreen/LevelRef",
    "starColor":[255,200,0,255],
    "levelName":"/Canvas/StoryAndLevelScreen/LevelName","levelDescription":"/Canvas/StoryAndLevelScreen/LevelDescription",
    "levelImage":"/Canvas/StoryAndLevelScreen/LevelImage","levelPlayButton":"/Canvas/StoryAndLevelScreen/Play"}]},
  {"name":"Quests","behaviours":[{"type":"GameQuests","allQuestsInformation":[
    {"questsNo":"1","questsDescription":"Kill 10 enemies","target":10,"questType":"Kill","reward":5},
    {"questsNo":"2","questsDescription":"Make 8 head shots","target":8,"questType":"HeadShot","reward":3},
    {"questsNo":"3","questsDescription":"Finish 3 levels","target":3,"questType":"Level","reward":7},
    {"questsNo":"4","questsDescription":"Play an hour","target":60,"questType":"Time","reward":1}]}]},
  {"name":"Inventory","behaviours":[{"type":"GameInventory","allInventoryInformation":[WEAPONS]}]},
  {"name":"StoryLevel","behaviours":[{"type":"GameStoryAndLevel"}]},
  {"name":"Menu","behaviours":[{"type":"Menu",
    "menuScreen":"/Canvas/MenuScreen","medalScreen":"/Canvas/MedalScreen","scoreScreen":"/Canvas/ScoreScreen",
    "inventoryScreen":"/Canvas/InventoryScreen","storyAndLevelScreen":"/Canvas/StoryAndLevelScreen",
    "storeScreen":"/Canvas/StoreScreen","settingScreen":"/Canvas/SettingScreen","loadingScreen":"/Canvas/LoadingScreen",
    "exitScreen":"/Canvas/ExitScreen","popUpSuccessfulScreen":"/Canvas/PopUpSuccess","popUpFaildScreen":"/Canvas/PopUpFailed",
    "loadingTopImage":"/Canvas/LoadingScreen/Bar","loadingScreenProgress":"/Canvas/LoadingScreen/Percent",
    "storeWebAddress":"https://play.example.com/","developerId":"Strike Works","privacyPolicyUrl":"https://strikeline.example/privacy"}]})json";

// Works on its own copy of the text and returns it, so the constants stay unchanged. The word
// searched for must not be empty: an empty one matches at any position up to the end, and the loop
// would never finish.
std::string Replace(std::string text, std::string_view what, std::string_view with) {
  // The search goes on behind the inserted text. The insertion is therefore never searched itself,
  // and a replacement that contained the word could not make the loop run forever.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Direct children of the canvas, in the order in which VisibleScreens reports them. The pop-ups
// come last, so a pop-up over the inventory reads InventoryScreen, PopUpSuccess. A new screen must
// be added here, or the tests will not notice when it is showing.
const std::vector<std::string> kScreens = {"MenuScreen",    "MedalScreen",         "ScoreScreen",
                                           "InventoryScreen", "StoryAndLevelScreen", "StoreScreen",
                                           "SettingScreen", "LoadingScreen",       "ExitScreen",
                                           "PopUpSuccess",  "PopUpFailed"};

}  // namespace

// Joins the pieces into one JSON document. Their commas fit just this order: optional record,
// catalogues, canvas, managers, closing brackets.
std::string MenuSceneText(bool firstRun) {
  std::string text = R"({"objects":[)";
  // Placed ahead of everything else, and brings its own comma. Without it the scene creates no
  // starting balances, and the tests supply what they need.
  if (firstRun) text += R"({"name":"Record","behaviours":[{"type":"CreatePlayerRecord"}]},)";
  text += kCatalogues;
  text += kCanvas;
  text += kManagers;
  text += "]}";
  // Done on the joined text, so one call fills both places where the weapons belong.
  return Replace(text, "WEAPONS", kWeapons);
}

// Gets everything ready that the scene may ask for, so it has to finish before Start loads the
// menu. The engine receives plain pointers, while the fixture keeps the objects as members. Sound
// goes to a capture backend that is given the member mixed.
MenuSceneTest::MenuSceneTest() : kit(std::make_unique<sound::testing::CaptureBackend>(&mixed)) {
  // Passes the service's messages to the engine's log, so CountLog and CountLogContaining find
  // them beside the engine's own lines.
  analytics = std::make_unique<analytics::AnalyticsService>(folder.path(), [this](const std::string& line) { e.Log(line); });
  e.services().Provide(analytics.get());
  e.services().Provide(&kit);
  // The names match the clip names in the scene's AudioClipFiles entry. The files are written
  // before the library is created on the same folder, so it finds them whether it reads the folder
  // at once or later.
  fronts_test::WriteConstantClip(folder.path(), "click", 0.1f, 0.05);
  fronts_test::WriteConstantClip(folder.path(), "music", 0.1f, 2.0);
  clips = std::make_unique<sound::ClipLibrary>(folder.path());
  e.services().Provide(clips.get());
  // Uses the engine's own preferences, the same store that the tests read and write through
  // prefs().
  network = std::make_unique<ads::AdMediation>(e.Prefs(), [this](const std::string& line) { e.Log(line); });
  e.services().Provide(network.get());
  // The callback reads the network member when it runs, not now, so the member must stay set for
  // as long as the engine runs frames.
  e.AddFramePump([this] { network->Pump(); });
  // Consent was answered in an earlier run, so the clock runs from the start.
  network->SetUserConsent(true);
  // The scene names match storySceneName in the catalogue, so a level that is played has a scene
  // to load. One differently named object in each shows which of the two was loaded.
  e.AddSceneText("Story1", R"({"objects":[{"name":"StoryOneLevel"}]})");
  e.AddSceneText("Story2", R"({"objects":[{"name":"StoryTwoLevel"}]})");
}

MenuSceneTest::~MenuSceneTest() = default;


// Set the preferences a test depends on before this call, as the menu's start already reads them.
// The assertion ends this function but not the calling test, which carries on with a failure
// recorded.
void MenuSceneTest::Start(bool firstRun) {
  // Marks the first run as already done, and must come before the load. Nothing else is filled in:
  // without further preferences the menu shows 0 cash.
  if (!firstRun) prefs().SetInt(StaticKey::GameFirstRun, 1);
  e.AddSceneText("Menu", MenuSceneText(firstRun));
  e.LoadScene("Menu");
  Step();
  // Checked after one frame. If another scene or none is active, the first log line is added to
  // the message, or nothing when the log is empty.
  ASSERT_EQ(e.ActiveSceneName(), "Menu") << (e.LogLines().empty() ? "" : e.LogLines().front());
}

// Runs the frames one after another with the same time step; a count of zero or less runs none.
void MenuSceneTest::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) e.Step(dt);
}

// Finds inactive objects too, so hidden screens can be examined. A path that does not resolve
// records a failure and returns null, so this cannot be used to check that something is absent.
// The object belongs to the scene; look it up again after a list has been refilled instead of
// keeping the pointer.
engine::GameObject* MenuSceneTest::At(std::string_view path) const {
  std::string error;
  engine::GameObject* object = engine::ResolvePath(e.Roots(), path, false, &error);
  EXPECT_NE(object, nullptr) << error;
  return object;
}

// Returns an empty string when the object or its text is missing, with the failure already
// recorded, so the test goes on to its own comparison. Expecting an empty text therefore does not
// hide a wrong path.
std::string MenuSceneTest::TextAt(std::string_view path) const {
  const engine::GameObject* object = At(path);
  const auto* text = object ? object->Get<engine::Text>() : nullptr;
  EXPECT_NE(text, nullptr) << path << " has no text";
  return text ? text->text : "";
}

// True only when the object and its parents are active. A part that is switched on inside a closed
// screen counts as not shown.
bool MenuSceneTest::Shown(std::string_view path) const {
  const engine::GameObject* object = At(path);
  return object && object->activeInHierarchy();
}

// Looks at the object's own flag and ignores its parents. Use it for parts of a screen that is not
// open, such as the currency icons right after Start.
bool MenuSceneTest::ActiveSelf(std::string_view path) const {
  const engine::GameObject* object = At(path);
  return object && object->activeSelf();
}

// Calls the button directly, with no pointer position and no check here that its screen is open.
// The path must name the object that holds the button, not a label inside it. If there is none,
// only this helper returns early; the test continues.
void MenuSceneTest::Click(std::string_view path) {
  engine::GameObject* object = At(path);
  auto* button = object ? object->Get<engine::Button>() : nullptr;
  ASSERT_NE(button, nullptr) << path << " has no button";
  button->Click();
}

// Looks each name up through At, so a screen missing from the scene fails the test instead of
// counting as hidden.
std::vector<std::string> MenuSceneTest::VisibleScreens() const {
  std::vector<std::string> visible;
  for (const auto& name : kScreens)
    if (Shown("/Canvas/" + name)) visible.push_back(name);
  return visible;
}

// Counts whole-name matches since the fixture was built, including the event logged by the menu's
// start. For one action, compare with the count taken before it.
std::size_t MenuSceneTest::CountEvent(std::string_view name) const {
  const auto& events = analytics->Events();
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), name));
}

// The whole line must be equal. A line with anything added before or after the text is not
// counted; use CountLogContaining for that.
std::size_t MenuSceneTest::CountLog(std::string_view line) const {
  const auto& lines = e.LogLines();
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// Counts lines, not occurrences: a line containing the part twice adds one. Suited to messages
// that include changing values, such as a refused link.
std::size_t MenuSceneTest::CountLogContaining(std::string_view part) const {
  const auto& lines = e.LogLines();
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// These accessors dereference without a check, so they need a menu scene that Start has loaded.
// This one and promotion() look the object up by path on each call.
Menu& MenuSceneTest::menu() const { return *At("/Menu")->Get<Menu>(); }
// This and the next three go through the class's static instance, which has to have been set by
// the loaded scene. Do not keep the references across a scene change.
UpdateUI& MenuSceneTest::ui() const { return *UpdateUI::instance.get(); }
GameInventory& MenuSceneTest::inventory() const { return *GameInventory::instance.get(); }
GameQuests& MenuSceneTest::quests() const { return *GameQuests::instance.get(); }
GameStoryAndLevel& MenuSceneTest::stories() const { return *GameStoryAndLevel::instance.get(); }
HotGames& MenuSceneTest::promotion() const { return *At("/Promotion")->Get<HotGames>(); }

}  // namespace frontend_test
