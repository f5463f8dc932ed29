#pragma once

namespace client {

// The export's record transformer, registered for the services that take it; it holds no
// state and the export calls nothing on it: the wide tables do the transforming.
class DataTransformer {};

}  // namespace client
