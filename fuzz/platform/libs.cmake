set(fuzz_libs vantora_jet vantora_registry)
# Programs that make their database with SQLite itself; the driver's program calls the ODBC
# driver's entry points as the driver manager would.
set(fuzz_libs_fuzz_open_database SQLite::SQLite3)
set(fuzz_libs_fuzz_driver_statements vantoraodbc SQLite::SQLite3)
