#pragma once

namespace tallyra {

class DialogRegistry;

// Registers the twelve calculator dialogs (TBtDist ... TWbDist) and the
// seventeen random-data dialogs (TNrmRd.Beta ... TNrmRd.Weibull, THypGRd)
// under the names of their menu rows.
void registerDistributionDialogs(DialogRegistry& registry);

} // namespace tallyra
