#pragma once
// What head office's previews of a shop's file ("Form9", "Form14") share: the load behind the disk-space
// check, 接收数据 only on a preview that loaded, and the grid let go when the window closes either way.
#include "dialogs/received_file_preview.h"

namespace imports {

class ShopFilePreview : public dialogs::ReceivedFilePreview {
    Q_OBJECT
  public:
    // True only once 接收数据 was pressed on a preview that loaded.
    bool accepted() const { return accepted_; }
    bool loaded() const { return loaded_; }
    // The disk-space check of the load ended the program: the window is not shown.
    bool programEnded() const { return ended_; }

  protected:
    using ReceivedFilePreview::ReceivedFilePreview;
    // Called once from the derived window's constructor: the disk-space check, then `loadRows()`. A
    // preview that did not load offers only the way out.
    void load();
    // Stages and lists the file's rows; false when that failed (the window has said why).
    [[nodiscard]] virtual bool loadRows() = 0;
    void acceptFile() override;
    void cancelFile() override;

  private:
    bool loaded_ = false;
    bool accepted_ = false;
    bool ended_ = false;
};

} // namespace imports
