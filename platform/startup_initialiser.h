#pragma once

namespace velmo::platform {

// Exit status of a process whose start-up initialiser failed before main.
inline constexpr int kInitialiserFailureStatus = 255;

// Runs `initialiser` where the object is constructed: define the object at
// namespace scope and it runs during static initialisation, before main. An
// initialiser that returns false ends the process at once with status 255,
// writing nothing, as the C runtime does when one of its own fails.
class StartupInitialiser {
public:
    explicit StartupInitialiser(bool (*initialiser)()) noexcept;
};

}  // namespace velmo::platform
