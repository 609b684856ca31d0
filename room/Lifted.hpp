#pragma once
// The item or tool a tap has lifted (tap, then tap: TapSelect), shared by the
// items, the tools and TapSelect. Whatever is lifted answers "PutBack".
#include "engine/Message.hpp"
#include "engine/Node.hpp"
#include "names/Names.hpp"

namespace tidy {

class Lifted {
public:
    Lifted() = delete;
    // The lifted node, or nullptr.
    static engine::Node* Get() {
        engine::Node* n = node_.get();
        return n && !n->destroying() ? n : nullptr;
    }
    static void Set(engine::Node* n) { node_ = engine::NodeRef(n); }
    static void Forget() { node_ = {}; }
    // Down again where it was lifted from.
    static void PutBack() {
        engine::Node* n = Get();
        node_ = {};
        static const engine::MessageId put_back = engine::intern(names::PutBack);
        if (n) n->send_message(put_back);
    }
    // A drag was taken on n: n is carried on, anything else lifted goes back.
    static void DragBegins(engine::Node* n) {
        if (Get() == n)
            node_ = {};
        else
            PutBack();
    }

private:
    static inline engine::NodeRef node_;
};

}  // namespace tidy
