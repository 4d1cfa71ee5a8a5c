// The host's progress sink, wrapped so that a null sink costs nothing.
#pragma once

#include "zav_api.h"

namespace platform {

class Progress {
public:
    explicit Progress(ZavProgress* sink = nullptr) : sink_(sink) {}
    void set(int percent) const { post(0, percent); }
    void show() const { post(1, 0); }
    void hide() const { post(2, 0); }
    ZavProgress* sink() const { return sink_; }
    explicit operator bool() const { return sink_ != nullptr && sink_->post != nullptr; }

private:
    void post(int what, int value) const {
        if (*this) sink_->post(sink_->ctx, what, value);
    }
    ZavProgress* sink_;
};

}  // namespace platform
