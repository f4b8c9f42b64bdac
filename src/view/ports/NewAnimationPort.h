#pragma once
// What an import "as new animation" asks of the application: the save prompt of File New, and
// the imported frames made the open animation.

class CKalvettoDoc;

class INewAnimationPort {
  public:
    virtual ~INewAnimationPort() = default;
    // "Save changes to ...?" for a modified animation, as File New asks; false when the user
    // cancels or the save fails.
    virtual bool SaveModified() = 0;
    // The frames, size and default time of imported (left empty) as a new, untitled animation
    // with a history of its own, modified until it is saved.
    virtual void OpenAsNewAnimation(CKalvettoDoc& imported) = 0;
};
