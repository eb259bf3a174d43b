#pragma once

#include <string>

#include "common/Llist.h"
#include "files/format/TextStream.h"
#include "model/GrSessionMix.h"

/// The mixes the user stored per style ("custom mixes"), kept in the file
/// "customStyleMixes.dat" of the config folder. Lookups take the first entry
/// for a style.
class CustomStyleMixes : public TextStream {
public:
    static constexpr const char* kFileName = "customStyleMixes.dat";
    static constexpr const char* kTag = "Grooveloom Custom Style Mixes";

    /// Reads the file in `configDir`; an empty folder means no file (tests).
    explicit CustomStyleMixes(std::string configDir = {});

    Llist<GrSessionMix> mixes;

    void exchange() override;

    /// Reads the file; a missing or unreadable one leaves the list empty.
    bool load();
    /// Writes the file, or deletes it when the list is empty. The owner calls
    /// it at exit. False when the file could not be written or removed.
    bool save();

    /// Stores `sessionMix` as the custom mix of style `style`, replacing an
    /// entry stored for it before.
    void store(const GrSessionMix& sessionMix, int style);
    bool has(int style) const;
    /// Copies the custom mix of `style` into `sessionMix`; false (and no
    /// change) when the style has none.
    bool apply(int style, GrSessionMix& sessionMix) const;
    /// Removes the first entry stored for `style`.
    void remove(int style);

    /// Set when `load` found a file it could not read: moved aside to
    /// "customStyleMixes.dat.damaged", or left in place, and then `save`
    /// neither writes nor removes it.
    DamagedFile damaged;

    /// The file's path, empty when there is none.
    const std::string& path() const { return path_; }

private:
    int find(int style) const;

    std::string path_;
};
