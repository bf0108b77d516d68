#pragma once

// The lights of the lock keys as the keyboard shows them. Where the platform does not
// tell (the offscreen platform of the tests), both are off.
struct LockKeys
{
    bool capsLock = false;
    bool numLock = false;
};

LockKeys ReadLockKeys();
