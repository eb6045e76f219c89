#pragma once

namespace velmo::context {

// What an asset provider's on_setup receives: the shell's application, which
// this layer cannot name. The shell's application derives from it; a provider
// that needs the application itself casts down (dynamic_cast) in a layer that
// can see the shell.
class SetupTarget {
public:
    SetupTarget() = default;
    SetupTarget(const SetupTarget&) = default;
    SetupTarget(SetupTarget&&) = default;
    SetupTarget& operator=(const SetupTarget&) = default;
    SetupTarget& operator=(SetupTarget&&) = default;
    virtual ~SetupTarget() = default;
};

}  // namespace velmo::context
