#pragma once
// A named set of root nodes: one screen of the game ("Location", "Miner", ...), or the
// scene manager's scene of objects kept across loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cv {

class Node;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();  // destroys every node at once (OnDisable / OnDestroy run)
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }

    // A new root node at the end of the root list.
    Node* CreateNode(std::string nodeName = "Node");
    int RootCount() const { return static_cast<int>(roots.size()); }
    Node* GetRoot(int index) const;
    std::vector<Node*> Roots() const;
    // A root by name, or a path that starts with a root's name ("Canvas/Panel/Title").
    Node* Find(std::string_view nameOrPath) const;

    // Ownership transfer of root nodes (used by SetParent and DontDestroyOnLoad).
    void AdoptRoot(std::unique_ptr<Node> node, int index = -1);
    std::unique_ptr<Node> ReleaseRoot(Node* node);
    int RootIndex(const Node* node) const;
    void MoveRoot(const Node* node, int index);

    // Destroys every root now.
    void Clear();

private:
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<Node>> roots;
};

}  // namespace cv
