/*
 * Checks that the registry strategy stores a persistent tree node as registry keys under
 * HKEY_CURRENT_USER and reads it back: key paths, every kind of value, ordering, removal of stale
 * keys and values, skipped non-text values, missing nodes, depth limits and a damaged store file.
 * RegistryTreeTest saves through a strategy whose root is the fixture's base key as given, and
 * loads through one whose root has a backslash added, so every round trip uses both spellings of
 * the root. StoredText reads a value straight from the registry to show what a save really wrote.
 * Each load starts from a root node that is already named, because the node's name picks the key
 * that is read, as the "Absent" test shows.
 */
#include "framework/sec_ptn_strategy_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/sec_persistent_tree_node.h"
#include "framework/sec_ptn_strategy.h"
#include "persist_fixture.h"
#include "platform/sys/path.h"
#include "tests/support/test_support.h"

namespace {

using Node = SECPersistentTreeNode;

// Copies the list into a vector so that EXPECT_EQ can compare whole lists and print them when they
// differ.
std::vector<std::string> Names(const CStringList& list) {
  std::vector<std::string> v;
  for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos).str());
  return v;
}

class RegistryTreeTest : public RegistryKeyTest {
 protected:
  BOOL Save(Node& root) {
    SECPTNStrategyRegistry strategy(base_.c_str(), HKEY_CURRENT_USER);
    return root.SaveTree(&strategy);
  }
  BOOL Load(Node& root) {
    // A trailing backslash is added here but not in Save; both must name the same key or nothing
    // would load.
    SECPTNStrategyRegistry strategy((base_ + "\\").c_str(), HKEY_CURRENT_USER);
    return root.LoadTree(&strategy);
  }
  // Gives "<missing>" both when the key will not open and when the value cannot be read as text,
  // so an absent value can be told apart from an empty one.
  std::string StoredText(const std::string& below, const char* name) {
    SECRegistry reg;
    reg.Connect(HKEY_CURRENT_USER);
    CString text("<missing>");
    if (!reg.Open(Key(below).c_str()) || !reg.GetStringValue(name, text)) return "<missing>";
    return text.str();
  }
};

TEST_F(RegistryTreeTest, KeyPathsEndEveryElementWithABackslash) {
  SECPTNStrategyRegistry strategy("Software\\Maker", HKEY_CURRENT_USER);
  CStringList path;
  path.AddTail("Layout");
  path.AddTail("DockState");
  path.AddTail("Bar-1");
  CString keyPath;
  strategy.GetKeyPath(keyPath, path);
  EXPECT_STREQ(keyPath, "Layout\\DockState\\Bar-1\\");
  // FullKeyPath joins the root and the path with a single backslash, whether or not the root
  // already ends with one.
  EXPECT_STREQ(strategy.FullKeyPath(path), "Software\\Maker\\Layout\\DockState\\Bar-1\\");
  SECPTNStrategyRegistry already("Software\\Maker\\", HKEY_CURRENT_USER);
  EXPECT_STREQ(already.FullKeyPath(path), "Software\\Maker\\Layout\\DockState\\Bar-1\\");
}

TEST_F(RegistryTreeTest, TreeOfEveryValueKindRoundTrips) {
  Node root;
  root.CreateNode("Layout", nullptr);
  root.SetKeyString("Title", "Main window");
  // An empty string must come back as a value that is present but empty, not as a missing key.
  root.SetKeyString("Empty", "");
  Node* dock = root.GetFactory().CreateNode("DockState", &root);
  dock->SetKeyInt("Bars", 2);
  dock->SetKeyInt("ScreenCX", -1);
  // 44 bytes starting with 0xFF and 700 bytes of 0x80 check that bytes with the high bit set
  // survive, and that a value larger than 255 bytes does too.
  std::string placement(44, '\x01');
  placement[0] = '\xFF';
  std::string big(700, '\x80');
  for (int i = 0; i < 2; ++i) {
    Node* bar = dock->GetFactory().CreateNode(("Bar-" + std::to_string(i)).c_str(), dock);
    bar->SetKeyBool("Floating", i == 1);
    bar->SetKeyBinary("MDIChildWindowPlacement", reinterpret_cast<const BYTE*>(placement.data()), 44);
    bar->SetKeyBinary("Extra", reinterpret_cast<const BYTE*>(big.data()), 700);
    bar->SetKeyString("Long", std::string(3000, 'L').c_str());
  }
  ASSERT_TRUE(Save(root));
  // Integers are stored as decimal text and booleans as "True", so the values can be read in the
  // registry.
  EXPECT_EQ(StoredText("Layout\\DockState", "Bars"), "2");
  EXPECT_EQ(StoredText("Layout\\DockState\\Bar-1", "Floating"), "True");

  Node back;
  back.CreateNode("Layout", nullptr);
  ASSERT_TRUE(Load(back));
  CString text("x");
  // A result of 0 means success, and the "x" placed in text beforehand must be replaced by the
  // empty string.
  EXPECT_EQ(back.GetKeyString("Empty", text), 0u);
  EXPECT_TRUE(text.IsEmpty());
  Node* dockBack = back.FindChild("DockState");
  ASSERT_NE(dockBack, nullptr);
  int cx = 0;
  dockBack->GetKeyInt("ScreenCX", cx);
  EXPECT_EQ(cx, -1);
  Node* bar1 = dockBack->FindChild("Bar-1");
  ASSERT_NE(bar1, nullptr);
  BOOL floating = FALSE;
  bar1->GetKeyBool("Floating", floating);
  EXPECT_TRUE(floating);
  BYTE* data = nullptr;
  UINT count = 0;
  // GetKeyBinary hands back a buffer made with new[], which the caller frees with delete[].
  ASSERT_EQ(bar1->GetKeyBinary("MDIChildWindowPlacement", &data, &count), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), placement);
  delete[] data;
  ASSERT_EQ(bar1->GetKeyBinary("Extra", &data, &count), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), big);
  delete[] data;
  bar1->GetKeyString("Long", text);
  EXPECT_EQ(text.GetLength(), 3000);
}

TEST_F(RegistryTreeTest, ChildrenWithoutKeysReadBackInKeyOrderAndValuesInTheOrderWritten) {
  Node root;
  root.CreateNode("R", nullptr);
  for (const char* name : {"zeta", "Alpha", "mid"}) root.GetFactory().CreateNode(name, &root);
  for (const char* key : {"k3", "k1", "k2"}) root.SetKeyString(key, key);
  ASSERT_TRUE(Save(root));
  Node back;
  back.CreateNode("R", nullptr);
  ASSERT_TRUE(Load(back));
  CStringList names;
  back.GetChildNames(names);
  // Children come back sorted by key name, not in the order they were made (zeta, Alpha, mid),
  // while keys keep the order they were written in.
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Alpha", "mid", "zeta"}));
  std::vector<std::string> keys;
  const auto& pairs = back.GetKeyValuePairs();
  for (POSITION pos = pairs.GetHeadPosition(); pos;) keys.push_back(pairs.GetNext(pos)->m_strKey.str());
  EXPECT_EQ(keys, (std::vector<std::string>{"k3", "k1", "k2"}));
}

TEST_F(RegistryTreeTest, SavingAgainDropsWhatTheTreeNoLongerHas) {
  Node root;
  root.CreateNode("R", nullptr);
  Node* gone = root.GetFactory().CreateNode("Gone", &root);
  gone->GetFactory().CreateNode("Below", gone)->SetKeyString("x", "1");
  root.SetKeyString("Old", "1");
  ASSERT_TRUE(Save(root));
  ASSERT_TRUE(KeyExists("R\\Gone\\Below"));
  // The second Save has to remove R\Gone with its own child key Below, and drop the value "Old",
  // because the tree no longer holds them.
  root.GetFactory().DestroyObject(gone);
  root.RemoveKey("Old");
  root.SetKeyString("New", "2");
  ASSERT_TRUE(Save(root));
  EXPECT_FALSE(KeyExists("R\\Gone"));
  EXPECT_EQ(StoredText("R", "Old"), "<missing>");
  EXPECT_EQ(StoredText("R", "New"), "2");
}

TEST_F(RegistryTreeTest, ValuesThatAreNotTextAreSkipped) {
  SECRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.CreateKey(Key("R").c_str()));
  reg.SetDWordValue("Number", 5);
  reg.SetStringValue("Text", "t");
  // A DWORD and an empty binary value sit next to a string; only the string becomes a key of the
  // loaded node.
  reg.SetBinaryValue("Bytes", CByteArray());
  Node back;
  back.CreateNode("R", nullptr);
  ASSERT_TRUE(Load(back));
  EXPECT_EQ(back.FindKey("Number"), nullptr);
  EXPECT_EQ(back.FindKey("Bytes"), nullptr);
  EXPECT_NE(back.FindKey("Text"), nullptr);
}

TEST_F(RegistryTreeTest, MissingNodeFailsToLoadAndLeavesTheNodeAlone) {
  Node root;
  root.CreateNode("Absent", nullptr);
  root.SetKeyString("mine", "1");
  // The load fails because R has no "Absent" key, and the key the node already had stays in place.
  EXPECT_FALSE(Load(root));
  EXPECT_NE(root.FindKey("mine"), nullptr);
  SECPTNStrategyRegistry strategy(base_.c_str(), HKEY_CURRENT_USER);
  CStringList path;
  path.AddTail("Absent");
  // Deleting a path that is not there reports failure rather than success.
  EXPECT_FALSE(strategy.DeleteNode(path));
}

// A store whose every node has one child "n": a tree without end.
class EndlessStrategy : public SECPTNStrategy {
 public:
  BOOL DeleteNode(const CStringList&) override { return TRUE; }
  BOOL WriteKeyValue(const CStringList&, LPCTSTR, LPCTSTR) override { return TRUE; }
  BOOL WriteChildList(const CStringList&, const CStringList&) override { return TRUE; }
  // Every path read reports exactly one child, "n", so the only thing that can end the load is the
  // tree's own depth limit.
  BOOL ReadNode(const CStringList&, CStringList& childNames, CStringList&, CStringList&) override {
    childNames.RemoveAll();
    childNames.AddTail("n");
    return TRUE;
  }
};

// Loading stops at the tree's depth limit, whatever the store holds.
TEST(TreeLoadDepth, AStoreWithoutEndLoadsToTheDepthLimit) {
  EndlessStrategy endless;
  Node root;
  root.CreateNode("R", nullptr);
  ASSERT_TRUE(root.LoadTree(&endless));
  int depth = 0;
  for (const Node* node = &root; node->FindChild("n"); node = node->FindChild("n")) ++depth;
  // depth counts the links below R; adding R itself gives the number of levels, which must equal
  // the limit.
  EXPECT_EQ(depth + 1, Node::kMaxLoadDepth);
}

// The deepest tree the registry holds (512 levels below its root, fewer
// than the tree's own load limit allows below "R") loads whole and is
// deleted whole.
TEST_F(RegistryTreeTest, TheDeepestStoredTreeLoadsWholeAndDeletesWhole) {
  constexpr int kRegistryDepth = 512;
  const std::string r = Key("R");
  // Counts the elements of R's full key path; for example, if Key("R") had three elements, the
  // loop below would add 509 "n" levels, for 512 in all.
  const int levelsOfR = 1 + int(std::count(r.begin(), r.end(), '\\'));
  std::string path = "R";
  for (int level = levelsOfR; level < kRegistryDepth; ++level) path += "\\n";
  SECRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.CreateKey(Key(path).c_str()));
  ASSERT_TRUE(reg.SetStringValue("leaf", "1"));
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  // A key 513 levels deep must be refused, which proves the stored chain is as deep as the
  // registry allows.
  EXPECT_FALSE(reg.CreateKey(Key(path + "\\n").c_str())) << "one level more than the registry holds";

  Node root;
  root.CreateNode("R", nullptr);
  ASSERT_TRUE(Load(root));
  int depth = 0;
  const Node* node = &root;
  for (; node->FindChild("n"); node = node->FindChild("n")) ++depth;
  // Every stored level below R is loaded, down to the leaf with its value.
  EXPECT_EQ(depth, kRegistryDepth - levelsOfR);
  EXPECT_NE(node->FindKey("leaf"), nullptr);

  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  // The recursive delete has to remove all 512 levels in one call.
  EXPECT_TRUE(reg.DeleteKey(Key("R").c_str(), TRUE));
  EXPECT_FALSE(KeyExists("R"));
}

TEST_F(RegistryTreeTest, DamagedStoreFileLosesOnlyItsBadLines) {
  Node root;
  root.CreateNode("R", nullptr);
  root.SetKeyString("Before", "1");
  root.SetKeyString("Victim", "2");
  root.SetKeyString("After", "3");
  root.GetFactory().CreateNode("Child", &root)->SetKeyString("c", "4");
  ASSERT_TRUE(Save(root));
  // Flushing writes the registry to its store file, so the file can be damaged by hand and then
  // read back in.
  ASSERT_TRUE(plat::FlushRegistry());
  std::string file = plat::SettingsDir() + "/HKEY_CURRENT_USER.reg";
  std::string text = mirt_test::ReadFile(file);
  size_t at = text.find("\"Victim\"=\"2\"");
  ASSERT_NE(at, std::string::npos);
  // Replaces exactly the 12 characters of the line "Victim"="2" with a value that cannot be
  // parsed.
  text.replace(at, 12, "\"Victim\"=nonsense");
  mirt_test::WriteFile(file, text);
  plat::ReloadRegistry();

  Node back;
  back.CreateNode("R", nullptr);
  ASSERT_TRUE(Load(back));
  EXPECT_NE(back.FindKey("Before"), nullptr);
  EXPECT_EQ(back.FindKey("Victim"), nullptr);
  EXPECT_NE(back.FindKey("After"), nullptr);
  ASSERT_NE(back.FindChild("Child"), nullptr);
  EXPECT_NE(back.FindChild("Child")->FindKey("c"), nullptr);
  // After the reload, a file with ".bad" added to the store file's name exists; the lines that
  // could be read still load.
  EXPECT_TRUE(plat::FileExists(file + ".bad"));
}

}  // namespace
