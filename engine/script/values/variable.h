// A variable of the script language: a name, a value made in a private heap (null
// until assigned) and the link of its hash chain in a `listevar`. Loop contexts
// derive from it (loop_contexts.h).
#pragma once

#include <string>
#include <string_view>

struct ZavProgress;
class token;
class contextefic;
class contextedic;
class contextelst;
class contextedcb;

class variable {
public:
    explicit variable(std::string_view name);
    // Destroys the value and the rest of the chain.
    virtual ~variable();
    variable(const variable&) = delete;
    variable& operator=(const variable&) = delete;

    // Virtual operations, in the order of the variable's dispatch table.
    virtual void set_pb(ZavProgress*) {}
    virtual contextefic* get_contextefic() { return nullptr; }
    virtual contextedic* get_contextedic() { return nullptr; }
    virtual contextelst* get_contextelst() { return nullptr; }
    virtual contextedcb* get_contextedcb() { return nullptr; }

    const char* get_name() const { return name_.c_str(); }
    std::string_view name() const { return name_; }
    bool isGlobalName() const { return !name_.empty() && name_[0] == '_'; }

    // Replaces the value by `value`, which the variable now owns (null empties it).
    void set_value(token* value);
    // Detaches the value; the caller owns it.
    token* take_value();

    // Logs "[Trace:%d] %s = %s" (texts between double quotes, long lines cut with
    // "..."); nothing for an empty variable or a pending value.
    void dumpvar(int trace) const;

    token* value = nullptr;
    variable* next = nullptr;

private:
    std::string name_;
};
