#pragma once

namespace engine {

// Where jobs run. Serial (the default, and what tests use) runs each job on the main thread when it is
// scheduled; Parallel runs it on worker threads between Schedule and Complete. Both give the
// same results, because of the rules in jobs.h. Each Player has its own (PlayerOptions::jobExecutor).
enum class JobExecutor { Serial, Parallel };

}  // namespace engine
