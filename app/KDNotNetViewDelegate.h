#pragma once

class KDNoNetView;

// Told when the no-network view's reload button is pressed.
class KDNotNetViewDelegate {
public:
    virtual ~KDNotNetViewDelegate() = default;
    virtual void reloadData(KDNoNetView& /*view*/) {}
};
