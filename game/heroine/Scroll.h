// Scroll reading.
#pragma once

class CScroll {
public:
    CScroll();
    ~CScroll();
};
