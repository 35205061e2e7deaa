# The two front-door commands: `make run` and `make test`.
# Each does every set-up step itself on a fresh machine.

ARGS ?= /t /m
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build/release
TEST_DIR    := build/test

.PHONY: run test deps release bench clean soak fuzz fuzz-print fuzz-ilbm fuzz-kalconv demo install web web-serve

deps:
	@sh scripts/install-deps.sh

release: deps
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kalido kalsetup

# The program runs from data/, the folder that holds its picture, brush and
# printer folders; that folder is its drive C:.
run: release
	cd data && ../$(RELEASE_DIR)/kalido $(ARGS)

test: deps
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIDO_WERROR=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

# kalido, kalsetup and kalconv in PREFIX/bin, the pictures, brushes and
# printers in PREFIX/share/kalido, the desktop entry, icons and man pages;
# all of it under DESTDIR when that is given.
PREFIX ?= /usr/local
install: release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kalconv kalido_icons
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

bench: release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kalido_bench
	@$(RELEASE_DIR)/kalido_bench

# The long soak: SOAK_EVENTS events in every display mode, shared by the
# three pointing devices, played by a kalido built with the address, leak
# and undefined-behaviour sanitizers; then the kept seeds of
# tests/soak/seeds.txt. Failed runs are kept in build/soak/findings.
SOAK_EVENTS ?= 1000000
SOAK_DIR    := build/soak

soak: deps
	@cmake -S . -B $(SOAK_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALIDO_SANITIZE=ON >/dev/null
	@cmake --build $(SOAK_DIR) -j $(JOBS) --target kalido kalido_soak
	@$(SOAK_DIR)/tests/soak/kalido_soak --events $(SOAK_EVENTS) --jobs $(JOBS) --keep $(SOAK_DIR)/findings
	@$(SOAK_DIR)/tests/soak/kalido_soak --seeds tests/soak/seeds.txt --jobs $(JOBS) --keep $(SOAK_DIR)/findings

# The fuzz targets, FUZZ_SECONDS each, in a clang++ build of their own.
FUZZ_SECONDS ?= 60
FUZZ_DIR := build/fuzz

fuzz: fuzz-ilbm fuzz-print fuzz-kalconv

# The picture-file fuzz target: from its seeds and what earlier runs found
# (kept in build/fuzz/ilbm-corpus); what fails lands in
# tests/fuzz/ilbm/crashes/, replayed by `make test`.
fuzz-ilbm: deps
	@command -v clang++ >/dev/null || { echo "make fuzz-ilbm needs clang++ (apt-get install clang)"; exit 1; }
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKALIDO_FUZZ_ILBM=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target ilbm_fuzz
	@mkdir -p $(FUZZ_DIR)/ilbm-corpus
	@$(FUZZ_DIR)/tests/fuzz/ilbm/ilbm_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 \
		-max_len=65536 -artifact_prefix=tests/fuzz/ilbm/crashes/ $(FUZZ_DIR)/ilbm-corpus tests/fuzz/ilbm/seeds

# The printing fuzz target; what it finds lands in tests/fuzz/print/crashes/,
# replayed by `make test`.
fuzz-print: deps
	@command -v clang++ >/dev/null || { echo "make fuzz-print needs clang++ (apt-get install clang)"; exit 1; }
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKALIDO_SANITIZE=ON -DKALIDO_FUZZ_PRINT=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target print_fuzz
	@mkdir -p $(FUZZ_DIR)/print-corpus
	@$(FUZZ_DIR)/tests/fuzz/print/print_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
		-artifact_prefix=tests/fuzz/print/crashes/ $(FUZZ_DIR)/print-corpus tests/fuzz/print/seeds

# The demonstration picture lores/PAINTCAN.LBM and the brushes of
# data/brushes, painted by kalido itself: data/demo/paintcan.py writes the
# event script data/demo/paintcan.ks, which runs headless on a drive C: of
# its own; what it saves is copied into data/.
DEMO_DIR := build/demo

demo: release
	@command -v python3 >/dev/null || { echo "make demo needs python3"; exit 1; }
	@cd data/demo && python3 paintcan.py > paintcan.ks
	@rm -rf $(DEMO_DIR) && mkdir -p $(DEMO_DIR)/lores $(DEMO_DIR)/brushes
	@$(RELEASE_DIR)/kalido --headless --script data/demo/paintcan.ks --root $(DEMO_DIR) /t /m
	@cp $(DEMO_DIR)/lores/PAINTCAN.LBM data/lores/
	@cp $(DEMO_DIR)/brushes/*.LBM data/brushes/
	@echo "data/lores/PAINTCAN.LBM and data/brushes/ painted again"

# The picture converter's fuzz target; what it finds lands in
# tests/fuzz/kalconv/crashes/, replayed by `make test`.
fuzz-kalconv: deps
	@command -v clang++ >/dev/null || { echo "make fuzz-kalconv needs clang++ (apt-get install clang)"; exit 1; }
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKALIDO_FUZZ_KALCONV=ON >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target kalconv_fuzz
	@mkdir -p $(FUZZ_DIR)/kalconv-corpus
	@$(FUZZ_DIR)/tests/fuzz/kalconv/kalconv_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=1024 \
		-max_len=65536 -artifact_prefix=tests/fuzz/kalconv/crashes/ $(FUZZ_DIR)/kalconv-corpus tests/fuzz/kalconv/seeds

# The program in a web browser: build/web/site is a static folder (our page,
# the JavaScript and WebAssembly, the program's data); web-serve serves it
# on this machine only, at http://localhost:$(WEB_PORT)/.
WEB_DIR  := build/web
WEB_PORT ?= 8000

web: deps
	@cmake -DSOURCE_DIR=$(CURDIR) -DBUILD_DIR=$(CURDIR)/$(WEB_DIR) -DJOBS=$(JOBS) -P web/build-site.cmake

web-serve: web
	@echo "kalido on http://localhost:$(WEB_PORT)/ (Ctrl+C stops)"
	@cd $(WEB_DIR)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

clean:
	rm -rf build
