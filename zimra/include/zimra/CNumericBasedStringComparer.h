// Natural ordering of names: runs of decimal digits compare by their value, so file2 sorts before file10.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IStringComparer.h"
#include "zimra/P.h"

namespace zimra {

// Strings are cut into runs of ASCII digits and runs of other characters and compared run by run: two
// digit runs by their numeric value of any length (leading zeros do not count), two text runs as text, a
// digit run before a text run; when all common runs are equal, fewer runs sort first. Keeps no state, so
// any thread may use one instance.
class CNumericBasedStringComparer : public CObject, public virtual IStringComparer {
public:
    explicit CNumericBasedStringComparer(bool ignoreCase);

    int32_t compare(const String& a, const String& b) const override;

private:
    const bool ignoreCase;
};

// The process-wide comparer that every natural-order list shares; it ignores case.
P<IStringComparer> getNumericStringComparer();

}  // namespace zimra
